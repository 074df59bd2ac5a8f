/*
 * Computes a centre for each person in stages that must run in order. Spouses on one generation
 * row are first joined into blocks, then sweeps over the rows choose a left-to-right order with
 * few crossings, then blocks get x positions that respect the gaps. Heights follow from the
 * tallest node of each row, and persons without links are added last, below the tree. The stages
 * talk through shared index vectors: the ordering reads ranks and member indices, the placing
 * reads the final order, so a stage that changes one must leave the others in step.
 */
#include "interchange/FamilyTreeLayout.h"
#include "interchange/FamilyTreeRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace relmap {

namespace {

using familytree::BuildGraph;
using familytree::Generations;
using familytree::Graph;

// Spouses of one row, moved as a unit. `members` and `offsets` run in parallel from left to right,
// so anything that reorders one must reorder the other.
struct Block
{
    std::vector<int> members;
    std::vector<double> offsets; // member centre minus block centre
    double width = 0;
    int row = 0;
    // The parents of the block's first member with parents, for keeping siblings together.
    long long family = -1;
    // Orders siblings within their family. It stays 0 for a block without parents, which forms a
    // group of its own and so is never compared by it.
    long long birth = 0;
    int first = 0; // that member, or the first member
};

// Working state of a single layout. run() is good for one call per object, because makeBlocks()
// appends to the block and loner lists without clearing them.
class Layout
{
public:
    Layout(const std::vector<TreeLayoutNode> &nodes, const TreeLayoutOptions &options)
        : m_nodes(nodes), m_options(options), m_graph(BuildGraph(nodes))
    {
    }

    std::vector<QPointF> run()
    {
        const int n = m_graph.n;
        std::vector<QPointF> result(n);
        if (n == 0)
            return result;
        // A stop gives an empty vector, not one of n origin points, so a caller with a non-empty
        // list can tell it from a finished layout.
        if (!goOn(0))
            return {};
        makeBlocks();
        if (!goOn(0.2) || !orderRows() || !goOn(0.8))
            return {};
        placeRows();

        // Rows go downwards from y = 0, each as high as its tallest member, with shorter members
        // centred on the same line. With heights of 380 and a row gap of 320 the first two centres
        // lie at -190 and -890, 700 apart.
        std::vector<double> rowY(m_rows.size(), 0);
        double y = 0;
        for (size_t r = 0; r < m_rows.size(); ++r) {
            double height = 0;
            for (int b : m_rows[r])
                for (int m : m_blocks[b].members)
                    height = std::max(height, this->height(m));
            if (r > 0)
                y -= m_options.rowGap;
            rowY[r] = y - height / 2;
            y -= height;
        }
        // The block's id is its position in m_blocks, so the loop has to go by reference; a copy
        // would make the pointer difference meaningless.
        for (const Block &block : m_blocks)
            for (size_t k = 0; k < block.members.size(); ++k)
                result[block.members[k]] = {m_x[&block - m_blocks.data()] + block.offsets[k], rowY[block.row]};

        // `y` is now the lower edge of the last row. Loners still hold the default point here, so
        // they must be placed before the bounds are taken.
        placeLoners(result, m_rows.empty() ? 0 : y - m_options.rowGap);

        // The bounds include each node's size, so the drawing's outer edges, not the outermost
        // centres, end up balanced around the origin.
        double left = 1e300, right = -1e300, top = -1e300, bottom = 1e300;
        for (int i = 0; i < n; ++i) {
            left = std::min(left, result[i].x() - width(i) / 2);
            right = std::max(right, result[i].x() + width(i) / 2);
            bottom = std::min(bottom, result[i].y() - height(i) / 2);
            top = std::max(top, result[i].y() + height(i) / 2);
        }
        const QPointF centre((left + right) / 2, (top + bottom) / 2);
        for (QPointF &p : result)
            p -= centre;
        return result;
    }

private:
    // Held by reference: the caller's list has to outlive this object.
    const std::vector<TreeLayoutNode> &m_nodes;
    TreeLayoutOptions m_options;
    Graph m_graph;
    std::vector<int> m_gen;
    std::vector<Block> m_blocks;
    // Block id per person, -1 for one without links. place() and nodeX() index with it unchecked,
    // so they may be asked about linked persons only.
    std::vector<int> m_blockOf;
    std::vector<int> m_memberIndex;
    std::vector<std::vector<int>> m_rows; // block ids, left to right
    // Must be rebuilt after every change to m_rows, since place() reads it and not the row itself.
    std::vector<int> m_rank;              // block's place in its row
    std::vector<double> m_x;              // block centre
    std::vector<int> m_loners;
    // Reused by every row sort.
    std::unordered_map<long long, int> m_groupOf;
    std::vector<int> m_scratchGroup, m_scratchSide, m_scratchOrder, m_scratchCount, m_scratchFirst, m_scratchRow;
    std::vector<double> m_scratchMean;

    // A default QSizeF is -1 by -1; clamping to 0 keeps such a size from shrinking blocks and
    // rows.
    double width(int i) const { return std::max(0.0, m_nodes[i].size.width()); }
    double height(int i) const { return std::max(0.0, m_nodes[i].size.height()); }

    bool linked(int i) const
    {
        const auto &p = m_graph.parents[i];
        return p[0] >= 0 || p[1] >= 0 || !m_graph.children[i].empty() || !m_graph.spouses[i].empty();
    }

    // Fills the blocks, the loner list and the starting rows, in which blocks stand in the order
    // their first person appears in the input.
    void makeBlocks()
    {
        const int n = m_graph.n;
        m_gen = Generations(m_graph);
        // Only linked persons set the top row, so a loner's generation can't leave empty rows
        // above the tree. If the linked ones start at generation 2, that becomes row 0 and
        // generation 3 becomes row 1.
        int lowest = 1 << 30;
        for (int i = 0; i < n; ++i)
            if (linked(i))
                lowest = std::min(lowest, m_gen[i]);
        m_blockOf.assign(n, -1);
        m_memberIndex.assign(n, 0);
        int rows = 0;
        for (int i = 0; i < n; ++i) {
            if (!linked(i)) {
                m_loners.push_back(i);
                continue;
            }
            if (m_blockOf[i] >= 0)
                continue;
            // The spouses on this row, one component; it is walked from an end so chains stay in line.
            const int row = m_gen[i] - lowest;
            std::vector<int> component{i};
            m_blockOf[i] = int(m_blocks.size());
            // The list grows while it is walked, hence the index instead of an iterator. Marking a
            // spouse when it is added keeps anyone from entering twice, even in a ring of
            // marriages. A spouse on another row is left for a block there.
            for (size_t k = 0; k < component.size(); ++k)
                for (int s : m_graph.spouses[component[k]])
                    if (m_blockOf[s] < 0 && m_gen[s] - lowest == row) {
                        m_blockOf[s] = int(m_blocks.size());
                        component.push_back(s);
                    }
            // The binary search in seenAt() needs this order, and it also makes the choice of the
            // starting person depend on list position alone.
            std::sort(component.begin(), component.end());
            auto sameRowDegree = [&](int v) {
                int d = 0;
                for (int s : m_graph.spouses[v])
                    d += m_gen[s] - lowest == row;
                return d;
            };
            // For a chain A-B-C, starting at B would give B, A, C and part B from C; starting at A
            // gives A, B, C. A single person, or a ring with no end, starts at its lowest index.
            int start = component.front();
            for (int v : component)
                if (sameRowDegree(v) == 1) {
                    start = v;
                    break;
                }
            Block block;
            block.row = row;
            std::vector<int> stack{start};
            std::vector<char> seen(component.size(), 0);
            auto seenAt = [&](int v) -> char & {
                return seen[std::lower_bound(component.begin(), component.end(), v) - component.begin()];
            };
            seenAt(start) = 1;
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                block.members.push_back(v);
                const auto &list = m_graph.spouses[v];
                // The stack hands back the last one pushed, so pushing in reverse visits spouses
                // in their listed order. The block test has to come before seenAt(), whose search
                // is only meaningful for members of this component.
                for (auto it = list.rbegin(); it != list.rend(); ++it)
                    if (m_blockOf[*it] == m_blockOf[i] && !seenAt(*it)) {
                        seenAt(*it) = 1;
                        stack.push_back(*it);
                    }
            }
            for (size_t k = 0; k < block.members.size(); ++k) {
                block.width += width(block.members[k]) + (k ? m_options.spouseGap : 0);
                m_memberIndex[block.members[k]] = int(k);
            }
            // Two spouses 300 wide with a gap of 40 make a block of 640: `left` starts at -320,
            // and the centres fall at -170 and 170.
            double left = -block.width / 2;
            for (int m : block.members) {
                block.offsets.push_back(left + width(m) / 2);
                left += width(m) + m_options.spouseGap;
            }
            // One member speaks for the block among siblings: the first in walk order with a known
            // parent. The choice is an index into the nodes, so it survives a later reversal of
            // the block.
            block.first = block.members.front();
            for (int m : block.members) {
                const auto &p = m_graph.parents[m];
                if (p[0] >= 0 || p[1] >= 0) {
                    block.first = m;
                    block.family = familyOf(m);
                    block.birth = m_nodes[m].birthOrder;
                    break;
                }
            }
            rows = std::max(rows, row + 1);
            m_blocks.push_back(std::move(block));
        }
        m_rows.assign(rows, {});
        // Ranks must exist before the first sort, because sortRow() already reads them through
        // place() and for blocks without neighbours.
        for (size_t b = 0; b < m_blocks.size(); ++b)
            m_rows[m_blocks[b].row].push_back(int(b));
        m_rank.assign(m_blocks.size(), 0);
        for (const auto &row : m_rows)
            for (size_t k = 0; k < row.size(); ++k)
                m_rank[row[k]] = int(k);
    }

    // A node's place in the order of its row, from 0 to 1.
    double place(int v) const
    {
        const int b = m_blockOf[v];
        const Block &block = m_blocks[b];
        // Dividing by the row's block count makes rows of different length comparable. The second
        // of two spouses in the second of four blocks stands at (1 + 1.5 / 2) / 4 = 0.4375.
        return (m_rank[b] + (m_memberIndex[v] + 0.5) / double(block.members.size())) /
               double(m_rows[block.row].size());
    }

    // Where a member's parents stand in the row above (-1 without parents).
    double parentsPlace(int v) const
    {
        double sum = 0;
        int count = 0;
        for (int p : m_graph.parents[v])
            if (p >= 0) {
                sum += place(p);
                ++count;
            }
        return count ? sum / count : -1;
    }

    // Which way a block leans towards another family it married into: -1 left, 1 right, 0 none.
    int bridgeSide(int b) const
    {
        // Sums how far the parents of the other members stand from the block's own family. With
        // its own parents at 0.25 and a partner's at 0.75 the lean is 0.5, so the side is 1;
        // partners pulling both ways can cancel to 0. The -1 of parentsPlace() never enters, as
        // each member asked about has a known parent. The ranks of the parents' rows must be
        // current.
        const Block &block = m_blocks[b];
        if (block.family < 0)
            return 0;
        const double own = parentsPlace(block.first);
        double lean = 0;
        for (int m : block.members)
            if (m != block.first && familyOf(m) >= 0 && familyOf(m) != block.family)
                lean += parentsPlace(m) - own;
        return lean < 0 ? -1 : lean > 0 ? 1 : 0;
    }

    long long familyOf(int v) const
    {
        // Packs the pair into one number, in base n + 1, with 0 for an unknown parent. For n = 10,
        // father 2 and mother 3 give 3 * 11 + 4 = 37, while father 2 alone gives 33, so
        // half-siblings count as different families. The product is taken in 64 bits because it
        // can outgrow an int.
        const auto &p = m_graph.parents[v];
        return p[0] < 0 && p[1] < 0 ? -1 : (long long)(p[0] + 1) * (m_graph.n + 1) + (p[1] + 1);
    }

    // Mirrors a block in place. With spouses 200 and 400 wide and a gap of 40, offsets -220 and
    // 120 become -120 and 220: the order swaps and so do the signs. The member indices follow,
    // since place() and nodeX() depend on them; width, rank and `first` are unaffected.
    void reverseBlock(int b)
    {
        Block &block = m_blocks[b];
        std::reverse(block.members.begin(), block.members.end());
        std::reverse(block.offsets.begin(), block.offsets.end());
        for (size_t k = 0; k < block.members.size(); ++k) {
            block.offsets[k] = -block.offsets[k];
            m_memberIndex[block.members[k]] = int(k);
        }
    }

    // Each family's children stand side by side, in birth order, with a child who married into
    // another family at the end towards it; a partner stands on the side away from the siblings, so
    // no family's sibling line has to pass over another family's child.
    void keepFamiliesTogether(int r, const std::vector<double> &key)
    {
        auto &row = m_rows[r];
        const size_t k = row.size();
        // Each block's group: its family's, or one of its own without parents. Groups stand by the
        // mean key of their blocks, ties by where they first stood.
        std::vector<int> &group = m_scratchGroup, &side = m_scratchSide, &order = m_scratchOrder;
        std::vector<double> &mean = m_scratchMean;
        std::vector<int> &count = m_scratchCount, &firstAt = m_scratchFirst;
        group.assign(k, 0);
        side.assign(k, 0);
        mean.clear();
        count.clear();
        firstAt.clear();
        m_groupOf.clear();
        for (size_t i = 0; i < k; ++i) {
            const Block &block = m_blocks[row[i]];
            // `g` is the next unused group number. A family met before gives back its earlier
            // number, so only a new group reaches the pushes below, which keep the three vectors
            // equally long.
            int g = int(mean.size());
            if (block.family >= 0)
                g = m_groupOf.try_emplace(block.family, g).first->second;
            if (g == int(mean.size())) {
                mean.push_back(0);
                count.push_back(0);
                firstAt.push_back(int(i));
            }
            group[i] = g;
            mean[g] += key[row[i]];
            ++count[g];
            side[i] = block.family < 0 ? 0 : bridgeSide(row[i]);
        }
        for (size_t g = 0; g < mean.size(); ++g)
            mean[g] /= count[g];
        order.resize(k);
        std::iota(order.begin(), order.end(), 0);
        // Within a family, those leaning left come first and those leaning right last, with birth
        // order deciding inside each side. No two blocks share a `first` and no two groups share a
        // `firstAt`, so there are no ties left and the unstable sort still gives one fixed result.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int ga = group[a], gb = group[b];
            if (ga != gb)
                return mean[ga] != mean[gb] ? mean[ga] < mean[gb] : firstAt[ga] < firstAt[gb];
            if (side[a] != side[b])
                return side[a] < side[b];
            const Block &x = m_blocks[row[a]], &y = m_blocks[row[b]];
            if (x.birth != y.birth)
                return x.birth < y.birth;
            return x.first < y.first;
        });
        std::vector<int> &sorted = m_scratchRow;
        sorted.clear();
        // Each pass takes one run of equal groups, s up to e. The last argument of orient() is the
        // distance from the middle of the run: -1, 0, 1 for three siblings, -0.5 and 0.5 for two.
        for (size_t s = 0; s < k;) {
            size_t e = s;
            while (e < k && group[order[e]] == group[order[s]])
                ++e;
            const bool family = m_blocks[row[order[s]]].family >= 0;
            for (size_t i = s; i < e; ++i) {
                const int b = row[order[i]];
                sorted.push_back(b);
                orient(b, side[order[i]], family ? double(i - s) - (double(e - s) - 1) / 2 : 0.0);
            }
            s = e;
        }
        // The ranks are stale from here until sortRow() rewrites them.
        row.swap(sorted);
    }

    // Turns a block of spouses so that members from other families face the way their family
    // stands and partners without parents face away from the middle of the siblings (at `fromMiddle`).
    void orient(int b, int side, double fromMiddle)
    {
        const Block &block = m_blocks[b];
        const size_t size = block.members.size();
        if (size < 2 || block.family < 0)
            return;
        // A positive score means the members already face the right way. For a sibling left of the
        // middle with the partner on its right, `along` is 1 and the direction -1, so the score is
        // -1 and the turn puts the partner on the outside. A zero score, as for a middle child
        // with a parentless partner, leaves the block as it is.
        double score = 0;
        const int anchor = m_memberIndex[block.first];
        for (size_t k = 0; k < size; ++k) {
            const int m = block.members[k];
            if (m == block.first)
                continue;
            const double along = double(k) - anchor;
            if (familyOf(m) >= 0 && familyOf(m) != block.family)
                score += side * along;
            else if (familyOf(m) < 0)
                score += (fromMiddle < 0 ? -1 : fromMiddle > 0 ? 1 : 0) * along;
        }
        if (score < 0)
            reverseBlock(b);
    }

    // Reorders one row by the average place of its parents or of its children, taken over each
    // such link of each member. The neighbours may be several rows away, as places are relative to
    // their own row.
    void sortRow(int r, bool byParents)
    {
        auto &row = m_rows[r];
        std::vector<double> key(m_blocks.size());
        for (int b : row) {
            double sum = 0;
            int count = 0;
            for (int m : m_blocks[b].members) {
                if (byParents) {
                    for (int p : m_graph.parents[m])
                        if (p >= 0) {
                            sum += place(p);
                            ++count;
                        }
                } else {
                    for (int c : m_graph.children[m]) {
                        sum += place(c);
                        ++count;
                    }
                }
            }
            // A block without such links keeps about where it stands: rank 2 in a row of 5 gives
            // 0.5.
            key[b] = count ? sum / count : (m_rank[b] + 0.5) / double(row.size());
        }
        // This order is not final, but keepFamiliesTogether() uses it to settle groups with equal
        // means, so it has to come first.
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) {
            if (key[a] != key[b])
                return key[a] < key[b];
            return m_rank[a] < m_rank[b];
        });
        keepFamiliesTogether(r, key);
        for (size_t k = 0; k < row.size(); ++k)
            m_rank[row[k]] = int(k);
    }

    // Counts crossing pairs of parent-child links between neighbouring rows. Links that skip a row
    // are left out, and a child with two known parents contributes a link from each.
    long long crossings() const
    {
        long long total = 0;
        std::vector<std::pair<double, double>> edges;
        std::vector<double> ends, scratch;
        for (size_t r = 0; r + 1 < m_rows.size(); ++r) {
            edges.clear();
            for (int b : m_rows[r])
                for (int m : m_blocks[b].members)
                    for (int c : m_graph.children[m])
                        if (m_blocks[m_blockOf[c]].row == int(r) + 1)
                            edges.push_back({place(m), place(c)});
            // With links ordered by parent, two of them cross exactly when their child ends are in
            // falling order. Ordering links of one parent by child keeps them from counting
            // against each other.
            std::sort(edges.begin(), edges.end());
            ends.clear();
            for (const auto &e : edges)
                ends.push_back(e.second);
            scratch.resize(ends.size());
            total += inversions(ends, scratch, 0, ends.size());
        }
        return total;
    }

    // Merge sort that counts pairs out of order, which avoids comparing every link with every
    // other. It leaves a[lo, hi) sorted, and `tmp` must be as long as `a`.
    static long long inversions(std::vector<double> &a, std::vector<double> &tmp, size_t lo, size_t hi)
    {
        if (hi - lo < 2)
            return 0;
        const size_t mid = (lo + hi) / 2;
        long long count = inversions(a, tmp, lo, mid) + inversions(a, tmp, mid, hi);
        size_t i = lo, j = mid, k = lo;
        while (i < mid && j < hi) {
            // Everything still waiting on the left is larger than a[j], so all of it counts at
            // once: merging {2, 5} with {3} adds 1 when 3 passes 5. The strict test keeps links to
            // the same child from counting as crossed.
            if (a[j] < a[i]) {
                count += static_cast<long long>(mid - i);
                tmp[k++] = a[j++];
            } else {
                tmp[k++] = a[i++];
            }
        }
        while (i < mid)
            tmp[k++] = a[i++];
        while (j < hi)
            tmp[k++] = a[j++];
        std::copy(tmp.begin() + lo, tmp.begin() + hi, a.begin() + lo);
        return count;
    }

    bool goOn(double done) const { return !m_options.progress || m_options.progress(done); }

    // False when stopped.
    bool orderRows()
    {
        // The top row has no row above to follow, so the first pass starts at row 1 and takes the
        // top row in input order.
        const int rows = int(m_rows.size());
        for (int r = 1; r < rows; ++r)
            sortRow(r, true);
        // A block's member order is part of the result too.
        auto best = std::make_tuple(m_rows, m_blocks, m_memberIndex);
        long long fewest = crossings();
        constexpr int kRounds = 6;
        for (int round = 0; round < kRounds && fewest > 0; ++round) {
            // The rounds share the progress from 0.2 to 0.8; round 3 of 6 reports 0.5.
            if (!goOn(0.2 + 0.6 * round / kRounds))
                return false;
            for (int r = rows - 2; r >= 0; --r)
                sortRow(r, false);
            for (int r = 1; r < rows; ++r)
                sortRow(r, true);
            const long long now = crossings();
            // A sweep can make things worse, so the best state is kept aside. Requiring strictly
            // fewer crossings lets the earliest of equal results win.
            if (now < fewest) {
                fewest = now;
                best = std::make_tuple(m_rows, m_blocks, m_memberIndex);
            }
        }
        // The ranks aren't part of the saved state and still describe the last sweep, so they are
        // rebuilt from the restored rows.
        std::tie(m_rows, m_blocks, m_memberIndex) = std::move(best);
        for (const auto &row : m_rows)
            for (size_t k = 0; k < row.size(); ++k)
                m_rank[row[k]] = int(k);
        return true;
    }

    // Least distance between the centres of neighbouring blocks, not between their edges: with the
    // default gaps, two single persons 300 wide need 360 as siblings and 460 otherwise.
    double gapBetween(int a, int b) const
    {
        const Block &l = m_blocks[a], &r = m_blocks[b];
        const bool siblings = l.family >= 0 && l.family == r.family;
        return (l.width + r.width) / 2 + (siblings ? m_options.siblingGap : m_options.familyGap);
    }

    double nodeX(int v) const { return m_x[m_blockOf[v]] + m_blocks[m_blockOf[v]].offsets[m_memberIndex[v]]; }

    // Block centres as near their targets as the row allows (weighted least squares with the
    // minimum gaps as constraints, solved by pooling adjacent violators).
    void placeRow(int r, int towards) // 0 none, 1 parents, 2 children
    {
        const auto &row = m_rows[r];
        const size_t k = row.size();
        std::vector<double> target(k), weight(k), offset(k, 0);
        for (size_t i = 0; i < k; ++i) {
            const Block &block = m_blocks[row[i]];
            double sum = 0;
            int count = 0;
            for (size_t j = 0; j < block.members.size(); ++j) {
                const int m = block.members[j];
                if (towards == 1) {
                    double s = 0;
                    int c = 0;
                    for (int p : m_graph.parents[m])
                        if (p >= 0) {
                            s += nodeX(p);
                            ++c;
                        }
                    if (c) {
                        // Subtracting the offset turns the place wanted for this member into one
                        // for the whole block's centre.
                        sum += s / c - block.offsets[j];
                        ++count;
                    }
                } else if (towards == 2 && !m_graph.children[m].empty()) {
                    // Aims at the middle of the span, not the average: children at 0, 100 and 800
                    // draw the parent to 400, not 300.
                    double lo = 1e300, hi = -1e300;
                    for (int c : m_graph.children[m]) {
                        lo = std::min(lo, nodeX(c));
                        hi = std::max(hi, nodeX(c));
                    }
                    sum += (lo + hi) / 2 - block.offsets[j];
                    ++count;
                }
            }
            const double current = towards ? m_x[row[i]] : 0;
            // Without links in this direction a block wants to stay where it is, but its small
            // weight lets linked neighbours push it aside. A linked block weighs as much as the
            // number of its members that have a wish.
            target[i] = count ? sum / count : current;
            weight[i] = count ? count : 0.05;
            // `offset` is the least distance from the row's first block. Once it is subtracted
            // from the targets, keeping the gaps just means that the values may not fall from left
            // to right.
            if (i > 0)
                offset[i] = offset[i - 1] + gapBetween(row[i - 1], row[i]);
        }
        struct Pool
        {
            double w, wt;
            size_t count;
        };
        std::vector<Pool> pools;
        for (size_t i = 0; i < k; ++i) {
            pools.push_back({weight[i], weight[i] * (target[i] - offset[i]), 1});
            while (pools.size() > 1) {
                const Pool &b = pools.back(), &a = pools[pools.size() - 2];
                // A pool's value is its weighted mean, wt / w. One not above its left neighbour's
                // breaks the order, so the two merge, and the result may then have to merge
                // further left.
                if (a.wt / a.w < b.wt / b.w)
                    break;
                Pool merged{a.w + b.w, a.wt + b.wt, a.count + b.count};
                pools.pop_back();
                pools.back() = merged;
            }
        }
        // Two siblings 300 wide who both want 0 have offsets 0 and 360, so reduced targets 0 and
        // -360. They pool at -180, and adding the offsets back gives -180 and 180, centred on the
        // wish with the full gap.
        size_t i = 0;
        for (const Pool &pool : pools)
            for (size_t c = 0; c < pool.count; ++c, ++i)
                m_x[row[i]] = pool.wt / pool.w + offset[i];
    }

    // The first pass only spreads each row around 0, since the later ones read the x of other rows
    // and need a start. Parents and children then pull in turn; ending downwards gives the
    // children's alignment the last word.
    void placeRows()
    {
        const int rows = int(m_rows.size());
        m_x.assign(m_blocks.size(), 0);
        for (int r = 0; r < rows; ++r)
            placeRow(r, 0);
        for (int round = 0; round < 6; ++round) {
            for (int r = 1; r < rows; ++r)
                placeRow(r, 1);
            for (int r = rows - 2; r >= 0; --r)
                placeRow(r, 2);
        }
        for (int r = 1; r < rows; ++r)
            placeRow(r, 1);
    }

    // Fills a nearly square grid around x = 0, line by line downwards from `top`. Five loners get
    // 3 columns and 2 lines. Cells fit the largest loner plus the sibling gap, so none overlap.
    void placeLoners(std::vector<QPointF> &result, double top)
    {
        if (m_loners.empty())
            return;
        double cellW = 0, cellH = 0;
        for (int i : m_loners) {
            cellW = std::max(cellW, width(i));
            cellH = std::max(cellH, height(i));
        }
        cellW += m_options.siblingGap;
        cellH += m_options.siblingGap;
        const int columns = std::max(1, int(std::ceil(std::sqrt(double(m_loners.size())))));
        for (size_t k = 0; k < m_loners.size(); ++k) {
            const int column = int(k) % columns, line = int(k) / columns;
            result[m_loners[k]] = {(column - (columns - 1) / 2.0) * cellW, top - cellH / 2 - line * cellH};
        }
    }
};

} // namespace

std::vector<QPointF> LayOutFamilyTree(const std::vector<TreeLayoutNode> &nodes, const TreeLayoutOptions &options)
{
    return Layout(nodes, options).run();
}

} // namespace relmap
