#include "model/NodeRecord.h"

namespace relmap {

NodeKind KindOf(const NodeRecord &record)
{
    return NodeKind(record.index());
}

const QString &IdOf(const NodeRecord &record)
{
    return std::visit([](const auto &r) -> const QString & { return r.ID; }, record);
}

} // namespace relmap
