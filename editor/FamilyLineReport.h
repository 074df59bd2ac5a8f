#pragma once

#include <QJsonArray>

namespace relmap {

class Common;

// The family-tree lines as drawn now, one entry per drawing a reader sees (LineJoins): the names of
// the persons it joins, sorted. For automation checks of small diagrams against their records.
QJsonArray FamilyLineReport(const Common &common);

} // namespace relmap
