#pragma once

#include "interchange/FamilyTreeLayout.h"

#include <array>
#include <vector>

// The rows of the family-tree layout: the links it keeps and the generation of each person.
namespace relmap::familytree {

struct Graph
{
    int n = 0;
    std::vector<std::array<int, 2>> parents; // without the links that close a circle
    std::vector<std::vector<int>> children;
    std::vector<std::vector<int>> spouses;   // both ways, each once
    std::vector<int> topo;                   // parents before children
};

Graph BuildGraph(const std::vector<TreeLayoutNode> &nodes);

// Generations: children below both parents, spouses on one row where the links allow it, and
// persons who married in placed just above their children rather than at the top.
std::vector<int> Generations(const Graph &g);

} // namespace relmap::familytree
