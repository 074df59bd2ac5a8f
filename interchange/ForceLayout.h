#pragma once

#include <QPointF>
#include <QSizeF>

#include <utility>
#include <vector>

namespace relmap {

// Places the nodes of a correlation diagram: linked nodes (a relation and its persons) pulled
// together, all nodes pushed apart (force-directed, a fixed number of rounds from a fixed start, so
// the same input gives the same result), parts with no link between them set side by side in rows
// rather than left far apart, then each node put in the nearest free cell of a grid as large
// as the largest node, so that no two overlap. Links name nodes by index; bad ones are ignored.
// Returns the centre of each node, in input order, the whole centred on the origin.
std::vector<QPointF> LayOutCorrelation(const std::vector<QSizeF> &sizes,
                                       const std::vector<std::pair<int, int>> &links, double gap = 80);

} // namespace relmap
