/*
 * Fills in a line's record as a tree line, a relation end or a group frame, and compares a frame's
 * member list with another. Each update sets the type and that type's own fields and leaves the
 * others as they were.
 */
#include "editor/lines/MyLine.h"

#include "model/Group.h"
#include "model/Relation.h"

namespace relmap {

void MyLine::UpdateLinePerson(const QString &base, const QString &spouse, const QString &father,
                              const QString &mother)
{
    type = MyLineType::Person;
    baseID = base;
    spouseID = spouse;
    fatherID = father;
    motherID = mother;
}

void MyLine::UpdateLineRelation(const QString &relationID, const QString &person, const Relation &r,
                                relmap::ArrowType at)
{
    type = MyLineType::Relation;
    arrowType = at;
    lineType = r.LineType;
    lineColor = r.LineColor;
    lineWidth = r.LineWidth;
    baseID = relationID;
    personID = person;
}

void MyLine::UpdateLineGroup(const QString &groupID, const QStringList &members, const Group &g)
{
    type = MyLineType::Group;
    lineType = g.LineType;
    lineColor = g.LineColor;
    lineWidth = g.LineWidth;
    baseID = groupID;
    // Shares the group's list, as long as neither changes it.
    personIDs = members;
}

bool MyLine::SequenceEqualPersons(const QStringList &members) const
{
    // Copies of a Qt list share storage until one is changed, so an untouched member list is
    // recognised without comparing strings.
    if (personIDs.constData() == members.constData() && personIDs.size() == members.size())
        return true;
    return personIDs == members;
}

} // namespace relmap
