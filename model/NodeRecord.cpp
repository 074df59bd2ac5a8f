/*
 * Treats the three kinds of node record alike: gives their kind and ID, and tells as RecordField
 * bits which parts of two records differ. ChangedFields picks the changed() overload for the
 * record's type, which ORs one bit per group of fields and leaves the look to lookBit. A differing
 * ID sets no bit.
 */
#include "model/NodeRecord.h"

namespace relmap {

NodeKind KindOf(const NodeRecord &record)
{
    // The cast needs NodeKind and the variant to list the kinds in the same order.
    return NodeKind(record.index());
}

const QString &IdOf(const NodeRecord &record)
{
    // Without the written return type the lambda would return a copy, and the reference given back
    // would dangle.
    return std::visit([](const auto &r) -> const QString & { return r.ID; }, record);
}

namespace {

unsigned bit(bool differs, unsigned field)
{
    return differs ? field : 0u;
}

// The label's look: the same fields on every kind of node.
template <typename R>
unsigned lookBit(const R &a, const R &b)
{
    return bit(a.BackColor != b.BackColor || a.ForeColor != b.ForeColor || a.IsFrame != b.IsFrame ||
                   a.FrameColor != b.FrameColor || a.ImageType != b.ImageType ||
                   a.DisplayType != b.DisplayType || a.ObjectScale != b.ObjectScale,
               RecordField::Look);
}

// A new Nickname and Memo give 1 | 2 = 3. Persons have no Line bit.
unsigned changed(const Person &a, const Person &b)
{
    using namespace RecordField;
    return bit(a.Name != b.Name || a.Nickname != b.Nickname, Label) | bit(a.Memo != b.Memo, Memo) |
           bit(a.Picture != b.Picture, Picture) |
           lookBit(a, b) |
           bit(a.SpouseID != b.SpouseID || a.FatherID != b.FatherID || a.MotherID != b.MotherID, Links);
}

unsigned changed(const Relation &a, const Relation &b)
{
    using namespace RecordField;
    return bit(a.Name != b.Name, Label) | bit(a.Picture != b.Picture, Picture) |
           lookBit(a, b) |
           bit(a.Persons != b.Persons || a.IsEachArrow != b.IsEachArrow, Links) |
           bit(a.ArrowType != b.ArrowType || a.LineWidth != b.LineWidth || a.LineType != b.LineType ||
                   a.LineColor != b.LineColor,
               Line);
}

unsigned changed(const Group &a, const Group &b)
{
    using namespace RecordField;
    return bit(a.Name != b.Name, Label) | bit(a.Picture != b.Picture, Picture) |
           lookBit(a, b) |
           bit(a.personIDs != b.personIDs, Links) |
           bit(a.LineWidth != b.LineWidth || a.LineType != b.LineType || a.LineColor != b.LineColor ||
                   a.GroupBackColor != b.GroupBackColor,
               Line);
}

} // namespace

unsigned ChangedFields(const NodeRecord &before, const NodeRecord &after)
{
    // Must come before std::get below, which throws when after holds another kind.
    if (before.index() != after.index())
        return RecordField::All;
    return std::visit(
        [&after](const auto &a) {
            using R = std::decay_t<decltype(a)>;
            return changed(a, std::get<R>(after));
        },
        before);
}

} // namespace relmap
