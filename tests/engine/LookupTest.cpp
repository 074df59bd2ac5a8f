/*
 * Checks how objects are found by path and by tag, and that sibling order, tag order and drawing
 * order stay in agreement while the tree changes. The fixture builds one small tree with an
 * inactive branch, and the tests move, re-tag, hide or destroy parts of it and look again. A
 * separate stress test makes thousands of siblings under one parent to push the stacking keys past
 * their limit.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace relmap;

namespace {

// Root
//   A (tag T)
//     B
//       C (tag T)
//     Off (inactive, tag T)
//       Deep (tag T)
//   D (tag T)
class LookupTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        root = GameObject::Create("Root");
        a = GameObject::Create("A", root);
        b = GameObject::Create("B", a);
        c = GameObject::Create("C", b);
        off = GameObject::Create("Off", a);
        deep = GameObject::Create("Deep", off);
        d = GameObject::Create("D", root);
        for (GameObject *o : {a, c, off, deep, d})
            o->SetTag("T");
        off->SetActive(false);
    }
    Engine engine;
    // Public, as the case tables name these through &LookupTest::a, which C++ refuses for
    // protected members in the classes TEST_F derives.
    GameObject *root, *a, *b, *c, *off, *deep, *d;
};

TEST_F(LookupTest, FindFollowsChildPathsAndSeesInactiveObjects)
{
    struct Case
    {
        const char *path;
        GameObject *LookupTest::*expected;
    };
    // Paths start at the children of the object asked, so "B" fails because it is a grandchild.
    // Slashes at either end are ignored, and an empty path finds nothing, not the object itself.
    const Case cases[] = {
        {"A", &LookupTest::a},
        {"A/B/C", &LookupTest::c},
        {"A/Off/Deep", &LookupTest::deep},
        {"/A/B/", &LookupTest::b},
        {"B", nullptr},
        {"A/B/C/D", nullptr},
        {"", nullptr},
        {"A/X", nullptr},
    };
    for (const Case &k : cases)
        EXPECT_EQ(root->Find(k.path), k.expected ? this->*k.expected : nullptr) << k.path;
    EXPECT_EQ(engine.FindByPath("Root/A/B/C"), c);
    EXPECT_EQ(engine.FindByPath("A/B"), nullptr);
    EXPECT_EQ(c->path(), "Root/A/B/C");
}

TEST_F(LookupTest, TagLookupsSeeActiveObjectsInDepthFirstOrder)
{
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("T"), (std::vector<GameObject *>{a, c, d}));
    EXPECT_EQ(GameObject::FindWithTag("T"), a);

    d->SetAsFirstSibling();
    // Hides c as well, although its own flag is still on, which leaves d as the one match.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("T"), (std::vector<GameObject *>{d}));
    EXPECT_EQ(GameObject::FindWithTag("Nope"), nullptr);
}

TEST_F(LookupTest, DestroyedObjectsLeaveLookupsAtOnce)
{
    b->Destroy();
    EXPECT_EQ(root->Find("A/B/C"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("T"), (std::vector<GameObject *>{a, d}));
    engine.Step();
    EXPECT_EQ(a->childCount(), 1);
}

TEST_F(LookupTest, SiblingOrderDrivesDrawOrderAndSurvivesReparenting)
{
    auto z = [](GameObject *o) { return o->nodeItem()->zValue(); };
    EXPECT_LT(z(b), z(off));
    b->SetAsLastSibling();
    EXPECT_EQ(a->children(), (std::vector<GameObject *>{off, b}));
    EXPECT_LT(z(off), z(b));

    a->SetLocalPosition({100, 50});
    c->SetLocalPosition({10, 0});
    d->SetLocalPosition({5, 5});
    // World position (100, 50) + (10, 0) = (110, 50); less the new parent's (5, 5) that gives the
    // local (105, 45). Without a parent, those same local values become the world position.
    c->SetParent(d); // keeps its place in the world
    EXPECT_EQ(c->parent(), d);
    EXPECT_EQ(c->position(), QPointF(110, 50));
    EXPECT_EQ(c->localPosition(), QPointF(105, 45));
    EXPECT_EQ(c->nodeItem()->parentItem(), d->nodeItem());
    c->SetParent(nullptr, false); // keeps its local values
    EXPECT_EQ(c->position(), QPointF(105, 45));

    root->SetParent(d); // into its own subtree: refused
    EXPECT_EQ(root->parent(), nullptr);
}

} // namespace

// Tag look-ups keep up with re-tagging, moves and freeing, and still see the default tag.
TEST_F(LookupTest, TagLookupsFollowRetagsMovesAndFreedObjects)
{
    struct Case
    {
        const char *step;
        std::function<void()> apply;
        std::vector<GameObject * LookupTest::*> expected;
    };
    // The cases build on each other. Once d is the first child of b it comes before c but after a,
    // since a parent precedes its children. Moving deep to root appends it last and frees it from
    // its inactive parent.
    const std::vector<Case> cases{
        {"re-tagged away", [&] { a->SetTag("U"); }, {&LookupTest::c, &LookupTest::d}},
        {"re-tagged back", [&] { a->SetTag("T"); }, {&LookupTest::a, &LookupTest::c, &LookupTest::d}},
        {"moved ahead",
         [&] {
             d->SetParent(b);
             d->SetAsFirstSibling();
         },
         {&LookupTest::a, &LookupTest::d, &LookupTest::c}},
        {"moved out of an inactive parent",
         [&] { deep->SetParent(root); },
         {&LookupTest::a, &LookupTest::d, &LookupTest::c, &LookupTest::deep}},
        {"freed",
         [&] {
             c->Destroy();
             engine.Step();
         },
         {&LookupTest::a, &LookupTest::d, &LookupTest::deep}},
    };
    for (const Case &k : cases) {
        k.apply();
        std::vector<GameObject *> expected;
        for (auto member : k.expected)
            expected.push_back(this->*member);
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("T"), expected) << k.step;
        EXPECT_EQ(GameObject::FindWithTag("T"), expected.front()) << k.step;
    }
    // Objects that were never tagged answer to this name; root comes first, being the top of the
    // tree.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), root);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged"), (std::vector<GameObject *>{root, b}));
}

// Siblings keep their drawing order through appends, moves and frees, also after so much churn that
// the stacking keys start afresh (24,000 siblings made; keys past 10,000 are renumbered).
TEST(StackingTest, DrawOrderFollowsSiblingOrderThroughChurn)
{
    Engine engine;
    GameObject *area = GameObject::Create("Area");
    std::vector<GameObject *> live;
    // A failed ASSERT leaves just this lambda. Keys must rise strictly, since equal ones would not
    // show which sibling the order puts on top.
    auto checkOrder = [&](int round) {
        const auto kids = area->children();
        for (size_t i = 1; i < kids.size(); ++i)
            ASSERT_LT(kids[i - 1]->nodeItem()->zValue(), kids[i]->nodeItem()->zValue())
                << "round " << round << " at " << i;
    };
    // A fixed seed makes each run repeat the same churn, and unsigned arithmetic wraps by
    // definition. The shift drops the low bits, which repeat quickly in such a generator.
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 600; ++round) {
        for (int k = 0; k < 40; ++k)
            live.push_back(GameObject::Create("N", area));
        // One fewer than was added, so each round leaves one more sibling: 1 after the first, 600
        // at the end. The list is therefore never empty when next() divides by its size.
        for (int k = 0; k < 39 && !live.empty(); ++k) {
            // Mostly the oldest go, as lines do when a dragged node's lines are made again.
            const size_t at = next(unsigned(std::min<size_t>(live.size(), 8)));
            live[at]->Destroy();
            live.erase(live.begin() + long(at));
        }
        live[next(unsigned(live.size()))]->SetAsLastSibling();
        if (round % 50 == 25) { // some children swapped among their own places, in one pass
            std::vector<GameObject *> order;
            for (GameObject *o : live)
                if (next(3) == 0)
                    order.push_back(o);
            std::reverse(order.begin(), order.end());
            const auto before = area->children();
            // Listed children share out the places they already held, in the new order: w x y z
            // with the list y, w becomes y x w z. The loop below checks both halves of that.
            area->ReorderChildren(order);
            const auto after = area->children();
            auto isListed = [&order](GameObject *o) {
                return std::find(order.begin(), order.end(), o) != order.end();
            };
            std::vector<GameObject *> listed;
            for (size_t i = 0; i < after.size(); ++i)
                if (isListed(after[i]))
                    listed.push_back(after[i]);
                else
                    ASSERT_EQ(after[i], before[i]) << "round " << round << " at " << i;
            ASSERT_EQ(listed, order) << "round " << round;
        }
        if (round % 100 == 99 && round < 200) { // later, nothing renumbers but the key limit
            live[next(unsigned(live.size()))]->SetSiblingIndex(int(next(unsigned(live.size()))));
            live[next(unsigned(live.size()))]->SetAsFirstSibling();
        }
        engine.Step();
        checkOrder(round);
    }
    EXPECT_EQ(area->childCount(), int(live.size()));
    // From round 200 on, 16,000 more siblings are appended, so keys that only grew would end far
    // above this bound.
    EXPECT_LE(area->children().back()->nodeItem()->zValue(), 1e4 + 1) << "keys never started afresh";
}
