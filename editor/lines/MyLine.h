#pragma once

#include "core/Color.h"
#include "engine/Component.h"
#include "model/Enumerations.h"

#include <QRectF>
#include <QString>
#include <QStringList>

namespace relmap {

struct Group;
struct Relation;

// What a line object joins: a family-tree line, one end of a relation, or a group frame.
class MyLine : public Component
{
public:
    MyLineType type = MyLineType::Person;
    relmap::ArrowType arrowType = relmap::ArrowType::Nothing;
    Color lineColor;
    relmap::LineType lineType = relmap::LineType::Straight;
    int lineWidth = 0;
    QString baseID;
    QString spouseID;
    QString fatherID;
    QString motherID;
    QString personID;
    QStringList personIDs;
    // Where the avoided boxes could change the drawn ends (canvas units); empty for group frames.
    QRectF reach;

    void UpdateLinePerson(const QString &base, const QString &spouse, const QString &father,
                          const QString &mother);
    void UpdateLineRelation(const QString &relationID, const QString &person, const Relation &r,
                            relmap::ArrowType at);
    void UpdateLineGroup(const QString &groupID, const QStringList &members, const Group &g);
    // The very list held, or one of the same length equal element by element.
    bool SequenceEqualPersons(const QStringList &members) const;
};

} // namespace relmap
