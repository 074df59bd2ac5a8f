#pragma once

#include "core/Color.h"
#include "editor/lines/BoxGrid.h"
#include "engine/Component.h"
#include "model/Enumerations.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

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

    // Not part of the record: what a straight line's points were last worked out from, so that a
    // line nothing of which changed is not walked out of the nodes again.
    struct DrawnFrom
    {
        QPointF start, end;
        relmap::ArrowType arrowType = relmap::ArrowType::Nothing;
        Color lineColor;
        float displayScale = 0;
        std::optional<qreal> across; // a family-tree line's height across, when not the middle one
        bool operator==(const DrawnFrom &) const = default;
    };
    std::optional<DrawnFrom> drawnFrom;
    LineControler::BoxGrid::Stamp drawnAt;
    // The look the object was made with (a record's line type may change later; the object keeps it).
    relmap::LineType look = relmap::LineType::Straight;
    // Taken back by a full redraw and not drawn again yet.
    bool awaitsDraw = false;
    // The full redraw that made it or took it back last (LineIndex).
    unsigned long long redraw = 0;
};

} // namespace relmap
