/*
 * Turns father, mother and spouse indices into a graph without parent circles, and gives each
 * person a generation number that grows from parent to child. The order in topo, parents before
 * children, is what lets Generations() settle parent links in a single pass, so BuildGraph() has
 * to come first.
 */
#include "interchange/FamilyTreeRows.h"

#include <algorithm>

namespace relmap {

// Walks up depth first. Colour 0 is not yet visited, 1 is on the current walk and 2 is finished.
std::vector<std::pair<int, int>> BreakParentCircles(std::vector<std::array<int, 2>> &parents)
{
    // Iterative, as a chain of generations can be as long as the list.
    const int n = int(parents.size());
    std::vector<std::pair<int, int>> dropped;
    std::vector<char> colour(n, 0);
    std::vector<std::pair<int, int>> stack;
    for (int start = 0; start < n; ++start) {
        if (colour[start])
            continue;
        stack.push_back({start, 0});
        colour[start] = 1;
        while (!stack.empty()) {
            // These refer into the stack, so they must not be used after the push below, which can
            // move it.
            auto &[v, slot] = stack.back();
            if (slot == 2) {
                colour[v] = 2;
                stack.pop_back();
                continue;
            }
            // Advanced before the parent is visited, so the walk resumes with the other parent; 2
            // means both are done.
            const int s = slot++;
            const int p = parents[v][s];
            if (p < 0 || p >= n)
                continue;
            // The parent is on the current walk, so this link closes a circle. If 0 and 1 name
            // each other as father, the walk from 0 drops the link of 1 and reports (1, 0).
            if (colour[p] == 1) {
                parents[v][s] = -1;
                dropped.push_back({v, s});
            } else if (colour[p] == 0) {
                colour[p] = 1;
                stack.push_back({p, 0});
            }
        }
    }
    return dropped;
}

namespace familytree {

Graph BuildGraph(const std::vector<TreeLayoutNode> &nodes)
{
    Graph g;
    g.n = int(nodes.size());
    auto valid = [&](int i, int j) { return j >= 0 && j < g.n && j != i; };
    g.parents.resize(g.n);
    for (int i = 0; i < g.n; ++i) {
        const int f = nodes[i].father, m = nodes[i].mother;
        // One person named as both parents counts once, or the child would be listed twice.
        g.parents[i] = {valid(i, f) ? f : -1, valid(i, m) && m != f ? m : -1};
    }

    // Must precede the ordering below: in a circle, pending would never reach 0 and its members
    // would be missing from topo.
    BreakParentCircles(g.parents);

    g.children.resize(g.n);
    std::vector<int> pending(g.n, 0);
    for (int i = 0; i < g.n; ++i)
        for (int p : g.parents[i])
            if (p >= 0) {
                g.children[p].push_back(i);
                ++pending[i];
            }
    g.spouses.resize(g.n);
    // A spouse link given by one side holds for both; links given by both are made single below.
    for (int i = 0; i < g.n; ++i)
        if (const int s = nodes[i].spouse; valid(i, s)) {
            g.spouses[i].push_back(s);
            g.spouses[s].push_back(i);
        }
    for (auto &list : g.spouses) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    g.topo.reserve(g.n);
    for (int i = 0; i < g.n; ++i)
        if (!pending[i])
            g.topo.push_back(i);
    // The list grows as it is read; a child joins when its last parent has been listed.
    for (size_t k = 0; k < g.topo.size(); ++k)
        for (int c : g.children[g.topo[k]])
            if (--pending[c] == 0)
                g.topo.push_back(c);
    return g;
}

std::vector<int> Generations(const Graph &g)
{
    std::vector<int> gen(g.n, 0);
    auto propagate = [&] {
        for (int v : g.topo)
            for (int c : g.children[v])
                gen[c] = std::max(gen[c], gen[v] + 1);
    };
    auto equalise = [&] {
        // Bounded: a person married to their own descendant can never share a row with them.
        for (int round = 0; round < 24; ++round) {
            bool changed = false;
            // Generations only rise: the spouse higher up comes down to the other's row, and
            // propagate() then pushes the descendants down.
            for (int i = 0; i < g.n; ++i)
                for (int s : g.spouses[i])
                    if (gen[s] < gen[i]) {
                        gen[s] = gen[i];
                        changed = true;
                    }
            propagate();
            if (!changed)
                break;
        }
    };
    propagate();
    equalise();
    // Children come first here, so a whole line of ancestors closes up. A parent at 0 whose
    // nearest child was moved to 3 by marriage goes to 2.
    for (auto it = g.topo.rbegin(); it != g.topo.rend(); ++it) {
        const int v = *it;
        if (g.children[v].empty())
            continue;
        int lowest = gen[g.children[v].front()];
        for (int c : g.children[v])
            lowest = std::min(lowest, gen[c]);
        gen[v] = std::max(gen[v], lowest - 1);
    }
    // Parents moved just now may have left their spouses behind.
    equalise();
    return gen;
}

} // namespace familytree

} // namespace relmap
