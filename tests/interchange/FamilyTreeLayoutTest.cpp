/*
 * Checks the family tree and correlation layouts by geometric rules, with few exact positions, so
 * spacing can change as long as the rules hold. Each test builds nodes whose links are indices
 * into the same vector, with -1 for no link, passes them to a layout function and reads the result
 * as one centre point per node in input order. Inputs come from a seeded generator, hand-filled
 * vectors or the small text notation that Family parses. The box helper turns centres into
 * rectangles for the overlap and row checks. In the family tree y grows upwards, so parents have
 * the larger y.
 */
#include "interchange/FamilyTreeLayout.h"
#include "interchange/ForceLayout.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace relmap;

namespace {

// Random trees: couples, their children, persons who marry in, a few singles with no link at all,
// and different node sizes.
std::vector<TreeLayoutNode> randomTree(unsigned seed, int size)
{
    // The standard fixes the number sequence of mt19937, and the draws below use plain remainders
    // instead of library distributions, so a seed names the same tree everywhere. Adding, removing
    // or reordering a draw changes the trees of all seeds.
    std::mt19937 random(seed);
    std::vector<TreeLayoutNode> nodes;
    // Returns the index of the new node. Callers keep indices and not references, because a later
    // push_back may move the whole vector.
    auto add = [&](int father, int mother) {
        TreeLayoutNode node;
        node.father = father;
        node.mother = mother;
        node.size = random() % 3 ? QSizeF(300, 380) : QSizeF(180 + random() % 200, 90);
        // Only 100 values are possible, so siblings can share a birth order and the layout has to
        // cope with ties.
        node.birthOrder = random() % 100;
        nodes.push_back(node);
        return int(nodes.size()) - 1;
    };
    std::vector<std::pair<int, int>> couples;
    for (int k = 0; k < 2; ++k) {
        const int a = add(-1, -1), b = add(-1, -1);
        nodes[a].spouse = b;
        nodes[b].spouse = a;
        couples.push_back({a, b});
    }
    // The list of couples grows while it is walked: a child who gets a partner is queued as a
    // couple and has children in a later pass. That is why the loop goes by index, as iterators
    // would not survive the push_back. It ends when the size is reached or no couple is left.
    for (size_t c = 0; c < couples.size() && int(nodes.size()) < size; ++c) {
        const int children = 1 + random() % 4;
        for (int k = 0; k < children && int(nodes.size()) < size; ++k) {
            // The first of the couple is stored as father; about one child in five gets no mother,
            // which covers single parents.
            const int child = add(couples[c].first, random() % 5 ? couples[c].second : -1);
            if (random() % 3 && int(nodes.size()) < size) {
                const int partner = add(-1, -1);
                nodes[child].spouse = partner;
                if (random() % 2)
                    nodes[partner].spouse = child; // links may be one-sided
                couples.push_back({child, partner});
            }
        }
        // This is not held to the size limit, so a tree can end up one node larger than asked.
        if (random() % 7 == 0)
            add(-1, -1);
    }
    return nodes;
}

// Layout positions are node centres, while QRectF wants a corner, hence the shift by half the
// size. Rectangles that merely share an edge do not intersect, so touching nodes pass the overlap
// checks.
QRectF box(const TreeLayoutNode &node, QPointF at)
{
    return QRectF(at - QPointF(node.size.width() / 2, node.size.height() / 2), node.size);
}

} // namespace

TEST(FamilyTreeLayout, GeneratedTreesKeepTheLayoutRules)
{
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        // Limits run from 32 nodes for seed 1 to 320 for seed 25.
        const auto nodes = randomTree(seed, 20 + int(seed) * 12);
        const auto at = LayOutFamilyTree(nodes);
        // Has to stop the test on failure, since the loops below index both vectors with the same
        // numbers.
        ASSERT_EQ(at.size(), nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i)
            for (size_t j = i + 1; j < nodes.size(); ++j)
                ASSERT_FALSE(box(nodes[i], at[i]).intersects(box(nodes[j], at[j])))
                    << i << " and " << j << " overlap";
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (int parent : {nodes[i].father, nodes[i].mother})
                if (parent >= 0) {
                    // QRectF calls the smaller y top and the larger one bottom. With y growing
                    // upwards the names are swapped on the canvas: top() of the parent is its
                    // lower edge and bottom() of the child is its upper edge.
                    EXPECT_GT(at[parent].y(), at[i].y()) << "parent " << parent << " of " << i;
                    // Children hang below the bottom of their parents' row.
                    EXPECT_GT(box(nodes[parent], at[parent]).top(), box(nodes[i], at[i]).bottom());
                }
            // Spouses on one row with nobody between them.
            if (const int s = nodes[i].spouse; s >= 0) {
                // Rows are compared without tolerance here and in the filter below, so the layout
                // must give a whole row the identical y value.
                EXPECT_EQ(at[s].y(), at[i].y());
                const double lo = std::min(at[s].x(), at[i].x()), hi = std::max(at[s].x(), at[i].x());
                for (size_t k = 0; k < nodes.size(); ++k)
                    if (int(k) != s && k != i && at[k].y() == at[i].y()) {
                        EXPECT_FALSE(at[k].x() > lo && at[k].x() < hi) << k << " stands between spouses " << i << ", " << s;
                    }
            }
        }
        EXPECT_EQ(LayOutFamilyTree(nodes), at) << "not deterministic";
    }
}

TEST(FamilyTreeLayout, ChildrenAreCentredUnderParentsInBirthOrder)
{
    std::vector<TreeLayoutNode> nodes(5);
    nodes[0].spouse = 1;
    nodes[1].spouse = 0;
    // Nodes 2, 3 and 4 are born in 1950, 1940 and 1945, so from left to right the expected order
    // is 3, 4, 2, which differs from the input order.
    const long long births[] = {1950, 1940, 1945};
    for (int c = 2; c < 5; ++c) {
        nodes[c].father = 0;
        nodes[c].mother = 1;
        nodes[c].birthOrder = births[c - 2];
    }
    const auto at = LayOutFamilyTree(nodes);
    EXPECT_LT(at[3].x(), at[4].x());
    EXPECT_LT(at[4].x(), at[2].x());
    // The middle of the couple must match the middle between the outermost children, 3 and 2; the
    // position of the middle child does not count.
    EXPECT_NEAR((at[0].x() + at[1].x()) / 2, (at[3].x() + at[2].x()) / 2, 1e-6);
    EXPECT_EQ(std::abs(at[0].x() - at[1].x()), 340);
}

TEST(FamilyTreeLayout, CyclesBadLinksAndLonersAreSafe)
{
    // 0 is 1's parent and 1 is 0's; 2 names itself; 3 names persons that do not exist; 4 and 5 stand alone.
    std::vector<TreeLayoutNode> nodes(6);
    nodes[0].father = 1;
    nodes[1].father = 0;
    // One-sided as well: node 0 does not name 1 as spouse, so these two are parent, child and
    // partner of each other at once.
    nodes[1].spouse = 0;
    nodes[2].father = 2;
    nodes[2].spouse = 2;
    nodes[3].mother = 99;
    nodes[3].spouse = -7;
    const auto at = LayOutFamilyTree(nodes);
    ASSERT_EQ(at.size(), 6u);
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            EXPECT_FALSE(box(nodes[i], at[i]).intersects(box(nodes[j], at[j])));
    // A long chain of generations with a circle through all of it still ends.
    std::vector<TreeLayoutNode> chain(3000);
    // Node 0 has father 1, node 1 has father 2, and node 2999 closes the circle with father 0. No
    // node is without a parent, so there is no natural top generation to start from.
    for (int i = 0; i < 3000; ++i)
        chain[i].father = (i + 1) % 3000;
    EXPECT_EQ(LayOutFamilyTree(chain).size(), 3000u);
    EXPECT_TRUE(LayOutFamilyTree({}).empty());
}

TEST(CorrelationLayout, RelatedNodesSitNearAndNothingOverlaps)
{
    // Three stars (a relation and its persons) and a few loose persons, in mixed input order.
    std::vector<QSizeF> sizes;
    std::vector<std::pair<int, int>> links;
    std::vector<int> starOf;
    for (int star = 0; star < 3; ++star) {
        // A star takes six consecutive indices, its relation first, so the relations are nodes 0,
        // 6 and 12. The distance check below relies on this when it uses star * 6.
        const int centre = int(sizes.size());
        sizes.push_back({200, 100});
        starOf.push_back(star);
        for (int k = 0; k < 5; ++k) {
            links.push_back({centre, int(sizes.size())});
            sizes.push_back(k % 2 ? QSizeF(300, 380) : QSizeF(260, 90));
            starOf.push_back(star);
        }
    }
    for (int k = 0; k < 4; ++k) {
        sizes.push_back({300, 380});
        starOf.push_back(-1);
    }
    links.push_back({0, 99}); // names no node
    const auto at = LayOutCorrelation(sizes, links);
    ASSERT_EQ(at.size(), sizes.size());
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            EXPECT_FALSE(QRectF(at[i] - QPointF(sizes[i].width() / 2, sizes[i].height() / 2), sizes[i])
                             .intersects(QRectF(at[j] - QPointF(sizes[j].width() / 2, sizes[j].height() / 2), sizes[j])))
                << i << " and " << j;
    // On average a person is nearer its own relation than the other relations.
    double own = 0, other = 0;
    int owns = 0, others = 0;
    // Loose persons are skipped and a relation is not measured against itself. That gives 15
    // distances to the own relation and 36 to the others: 30 from persons and 6 between relations.
    for (size_t i = 0; i < at.size(); ++i)
        for (int star = 0; star < 3; ++star)
            if (starOf[i] >= 0 && int(i) != star * 6) {
                const double d = std::hypot(at[i].x() - at[star * 6].x(), at[i].y() - at[star * 6].y());
                (starOf[i] == star ? own : other) += d;
                (starOf[i] == star ? owns : others) += 1;
            }
    // The averages must differ clearly: with 1000 to the other relations, the own one has to be
    // nearer than 600.
    EXPECT_LT(own / owns, other / others * 0.6);
    EXPECT_EQ(LayOutCorrelation(sizes, links), at);
}

namespace {

// A small family written as "child: father + mother" and "a = b" (married) lines; every name is a
// person in the order it first appears.
struct Family
{
    std::vector<std::string> names;
    // Runs parallel to names: the same index means the same person, and at() is the one place that
    // extends both.
    std::vector<TreeLayoutNode> nodes;

    int at(const std::string &name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        names.push_back(name);
        nodes.emplace_back();
        // Birth order is the place of first mention, counted from 1, so the order of the lines in
        // a case decides which sibling is older.
        nodes.back().birthOrder = int(nodes.size());
        return int(nodes.size()) - 1;
    }

    explicit Family(std::initializer_list<const char *> lines)
    {
        for (std::string line : lines) {
            std::istringstream in(line);
            // Words are split at blanks, so the signs need spaces around them. A marriage line has
            // only three words and leaves c empty.
            std::string a, op, b, plus, c;
            in >> a >> op >> b >> plus >> c;
            const int x = at(a);
            if (op == "=") {
                const int y = at(b);
                // Overwrites earlier links on both sides. After "Beth < Adam" and "Adam = Cleo",
                // Adam and Cleo name each other while Beth still names Adam.
                nodes[x].spouse = y;
                nodes[y].spouse = x;
            } else if (op == "<") { // a one-sided spouse link, as in a remarriage
                // at(b) may add a person and move the nodes. This works because an assignment
                // evaluates its right side before nodes[x]; a reference to the node taken
                // beforehand could dangle.
                nodes[x].spouse = at(b);
            } else {
                // A dash means no such parent. "Mona : - + -" therefore sets no link and only
                // enters Mona at this point of the order.
                nodes[x].father = b == "-" ? -1 : at(b);
                nodes[x].mother = c.empty() || c == "-" ? -1 : at(c);
            }
        }
    }
};

} // namespace

// Each family's sibling line runs from above its parents to its outermost children; the lines of two
// families between the same rows must not share any stretch, or a child would read as a child of
// both. A partner without parents stands outside their partner's family's line.
TEST(FamilyTreeLayout, EachChildsLineReachesOnlyItsOwnParents)
{
    const struct
    {
        const char *name;
        Family family;
    } cases[] = {
        {"two couples with married children",
         Family{"Walter = Ruth", "Jan = Zofia", "Tom : Walter + Ruth", "Peter : Walter + Ruth",
                "Anna : Jan + Zofia", "Tom = Anna"}},
        {"the same with the married son born last and a sister for the bride",
         Family{"Walter = Ruth", "Jan = Zofia", "Peter : Walter + Ruth", "Tom : Walter + Ruth",
                "Anna : Jan + Zofia", "Eva : Jan + Zofia", "Anna = Tom"}},
        {"remarriage with half-siblings",
         Family{"Beth < Adam", "Adam = Cleo", "Kim : Adam + Beth", "Lou : Adam + Beth", "Max : Adam + Cleo",
                "Ned : Adam + Cleo"}},
        {"cousins marrying",
         Family{"Gus = Hilda", "Walter : Gus + Hilda", "Xavier : Gus + Hilda", "Walter = Ruth",
                "Xavier = Yara", "Tom : Walter + Ruth", "Peter : Walter + Ruth", "Cora : Xavier + Yara",
                "Olga : Xavier + Yara", "Tom = Cora"}},
        {"a single parent beside a couple",
         Family{"Mona : - + -", "Walter = Ruth", "Ida : - + Mona", "Joe : - + Mona", "Tom : Walter + Ruth",
                "Peter : Walter + Ruth", "Joe = Tina"}},
        {"an unlinked person",
         Family{"Walter = Ruth", "Una : - + -", "Tom : Walter + Ruth", "Peter : Walter + Ruth", "Tom = Anna"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto &nodes = c.family.nodes;
        const auto at = LayOutFamilyTree(nodes);
        auto name = [&](int i) { return c.family.names[i]; };
        // One line per exact pair of father and mother, so half-siblings fall into separate lines
        // even though they share a parent.
        struct Line
        {
            int father, mother;
            double lo, hi, parentsY, childrenY;
        };
        std::vector<Line> lines;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const int f = nodes[i].father, m = nodes[i].mother;
            if (f < 0 && m < 0)
                continue;
            // The line starts where it meets the parents: midway between two, or at the only one.
            // Children then widen it: an anchor at 100 with children at 0 and 150 spans 0 to 150,
            // and a lone child at 300 spans 100 to 300.
            const double anchor = f >= 0 && m >= 0 ? (at[f].x() + at[m].x()) / 2 : at[f >= 0 ? f : m].x();
            auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const Line &l) { return l.father == f && l.mother == m; });
            if (it == lines.end()) {
                lines.push_back({f, m, anchor, anchor, at[f >= 0 ? f : m].y(), at[i].y()});
                // push_back may have invalidated the iterator, so it is taken again before use.
                it = lines.end() - 1;
            }
            EXPECT_EQ(it->childrenY, at[i].y()) << name(int(i)) << " stands off the row of their siblings";
            it->lo = std::min(it->lo, at[i].x());
            it->hi = std::max(it->hi, at[i].x());
        }
        auto label = [&](const Line &l) {
            return (l.father >= 0 ? name(l.father) : "-") + "+" + (l.mother >= 0 ? name(l.mother) : "-");
        };
        for (size_t a = 0; a < lines.size(); ++a)
            for (size_t b = a + 1; b < lines.size(); ++b)
                if (lines[a].parentsY == lines[b].parentsY && lines[a].childrenY == lines[b].childrenY) {
                    // Strict on both sides, so lines that meet in a single point fail too: 0 to
                    // 150 and 150 to 300 would read as one line.
                    EXPECT_TRUE(lines[a].hi < lines[b].lo || lines[b].hi < lines[a].lo)
                        << "the lines of " << label(lines[a]) << " and " << label(lines[b]) << " overlap";
                }
        for (size_t i = 0; i < nodes.size(); ++i) {
            const int s = nodes[i].spouse;
            if (s < 0 || nodes[i].father >= 0 || nodes[i].mother >= 0)
                continue;
            // If the spouse has no parents either, no line matches, because a line needs at least
            // one parent.
            for (const Line &l : lines)
                if (l.father == nodes[s].father && l.mother == nodes[s].mother) {
                    EXPECT_FALSE(at[i].x() > l.lo && at[i].x() < l.hi)
                        << name(int(i)) << " stands among the siblings of " << name(s);
                }
        }
        // Someone without any link stands below the whole tree.
        for (size_t i = 0; i < nodes.size(); ++i)
            if (c.family.names[i] == "Una")
                for (size_t j = 0; j < nodes.size(); ++j)
                    if (j != i) {
                        // Below means smaller y here, so the upper edge of the loner, bottom(),
                        // must stay under the lower edge of each other node, top().
                        EXPECT_LT(box(nodes[i], at[i]).bottom(), box(nodes[j], at[j]).top());
                    }
    }
}

// Parts with no link between them still stand close: nothing leaves an empty stretch of canvas wider
// than a node between one part and the rest.
TEST(CorrelationLayout, UnlinkedPartsStayClose)
{
    for (int parts : {2, 3, 6}) {
        SCOPED_TRACE(parts);
        std::vector<QSizeF> sizes;
        std::vector<std::pair<int, int>> links;
        std::vector<int> partOf;
        for (int part = 0; part < parts; ++part) {
            const int relation = int(sizes.size());
            sizes.push_back({200, 100});
            partOf.push_back(part);
            // Parts differ in size: they have 2, 3 or 4 persons in turn.
            for (int k = 0; k < 2 + part % 3; ++k) {
                links.push_back({relation, int(sizes.size())});
                sizes.push_back({300, 380});
                partOf.push_back(part);
            }
        }
        const auto at = LayOutCorrelation(sizes, links);
        for (int part = 0; part < parts; ++part) {
            double nearest = 1e300;
            for (size_t i = 0; i < at.size(); ++i)
                for (size_t j = 0; j < at.size(); ++j)
                    if (partOf[i] == part && partOf[j] != part)
                        nearest = std::min(nearest, std::hypot(at[i].x() - at[j].x(), at[i].y() - at[j].y()));
            // Measured between centres, the closest pair across parts must be less than 880 apart.
            // This only asks for one near neighbour per part, so two groups of parts could still
            // drift from each other unnoticed.
            EXPECT_LT(nearest, 2 * (380 + 60)) << "part " << part << " stands apart";
        }
    }
}
