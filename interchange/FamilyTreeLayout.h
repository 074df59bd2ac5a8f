#pragma once

#include <QPointF>
#include <QSizeF>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace relmap {

// One person as the family-tree layout sees it: links by index into the same list (-1 for none;
// a link to itself or out of range counts as none) and the size it is drawn at.
struct TreeLayoutNode
{
    int father = -1;
    int mother = -1;
    int spouse = -1;
    QSizeF size{300, 380};
    // Siblings stand left to right by this, then by their place in the list.
    long long birthOrder = 0;
};

struct TreeLayoutOptions
{
    double spouseGap = 40;
    double siblingGap = 60;
    double familyGap = 160;
    double rowGap = 320; // room for a relation between two persons of a row, with its lines
    // Told between the layout's steps how far it got (0 to 1); false stops it, which then places
    // nothing (an empty result).
    std::function<bool(double done)> progress;
};

// Leaves out the parent links ({father, mother} per person, -1 for none) that make someone their own
// ancestor: the link that closes a circle, found by a walk up from each person in list order.
// Returns the (person, 0 father / 1 mother) of each link left out.
std::vector<std::pair<int, int>> BreakParentCircles(std::vector<std::array<int, 2>> &parents);

// Places a family tree: one row per generation with parents above their children (y grows upwards),
// spouses side by side, children centred under their parents where there is room, siblings in birth
// order, few crossing lines (barycentre sweeps), no two nodes overlapping at their sizes. Persons with
// no link at all stand in a grid below the tree. Parent links that make someone their own ancestor
// are ignored. The same input always gives the same result. Returns the centre of each node, in
// input order, with the whole drawing centred on the origin.
std::vector<QPointF> LayOutFamilyTree(const std::vector<TreeLayoutNode> &nodes,
                                      const TreeLayoutOptions &options = {});

} // namespace relmap
