#pragma once

#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace relmap::LineControler {

// What a reader sees in drawn family-tree lines: strokes that meet (one ends on another, or two run
// over the same stretch) read as one drawing, and a drawing joins the persons its ends touch.
// Strokes that only cross do not meet. For checking pictures against the records.
namespace LineJoins {

// The persons each drawing joins, each list sorted, the lists sorted. Lines are polylines of
// horizontal and vertical strokes; an end touches a person whose box it lies within `reach` of.
std::vector<QStringList> Joined(const std::vector<QPolygonF> &lines,
                                const std::vector<std::pair<QString, QRectF>> &persons, double reach);

} // namespace LineJoins

} // namespace relmap::LineControler
