/*
 * Checks which 2D box colliders lie under a world point and that they come back top-most first. A
 * fixture stacks world boxes and canvas boxes around one centre, and a table of steps changes the
 * scene and queries it again. The steps share one scene and each starts from what the last one
 * left, so their order matters. The same table runs a second time with subtree culling switched on
 * and must give equal answers.
 */
#include "engine/BoxCollider2D.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"

#include <gtest/gtest.h>

#include <functional>

using namespace relmap;

namespace {

// Keeps the order of the query, so comparing the result with a list checks both which boxes were
// hit and how they are stacked.
std::vector<QString> hitNames(QPointF world)
{
    std::vector<QString> names;
    for (BoxCollider2D *c : Physics2D::OverlapPointAll(world))
        names.push_back(c->gameObject()->name());
    return names;
}

GameObject *box(const QString &name, GameObject *parent, QSizeF size)
{
    GameObject *o = GameObject::Create(name, parent);
    o->AddComponent<BoxCollider2D>(size);
    return o;
}

// World: Back (400), Front (200) with Child (50), all centred at the origin; a menu canvas above the
// world and a backdrop canvas below it, each with a 100-unit box at the screen centre.
class OverlapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        back = box("Back", nullptr, {400, 400});
        front = box("Front", nullptr, {200, 200});
        child = box("Child", front, {50, 50});
        GameObject *menuCanvas = GameObject::Create("MenuCanvas");
        menuCanvas->AddComponent<Canvas>(0);
        menu = box("Menu", menuCanvas, {100, 100});
        GameObject *backdropCanvas = GameObject::Create("BackdropCanvas");
        backdropCanvas->AddComponent<Canvas>(-1);
        backdrop = box("Backdrop", backdropCanvas, {100, 100});
    }
    void runSteps();
    Engine engine;
    GameObject *back, *front, *child, *menu, *backdrop;
};

// The hit order as the scene changes; subtrees that cull must change no answer.
void OverlapTest::runSteps()
{
    using Names = std::vector<QString>;
    struct Step
    {
        const char *what;
        std::function<void()> change;
        QPointF at;
        Names expected;
    };
    // Back reaches 200 units from the origin each way, so (200, -200) is its very corner and still
    // counts, while x 201 misses.
    const Step steps[] = {
        {"as built", [] {}, {0, 0}, {"Menu", "Child", "Front", "Back", "Backdrop"}},
        {"edge of the back box counts", [] {}, {200, -200}, {"Back"}},
        {"outside everything", [] {}, {201, 0}, {}},
        {"back raised above front",
         [&] { back->SetAsLastSibling(); },
         {0, 0},
         {"Menu", "Back", "Child", "Front", "Backdrop"}},
        {"inactive and disabled drop out",
         [&] {
             front->SetActive(false);
             menu->GetComponent<BoxCollider2D>()->SetEnabled(false);
         },
         {0, 0},
         {"Back", "Backdrop"}},
        {"moved and scaled boxes follow",
         [&] {
             // Front now spans x 1000 ± 100 * 2, that is 800 to 1200, so 1190 hits it. Child,
             // scaled along with it, spans only 950 to 1050 and is missed.
             front->SetActive(true);
             front->SetLocalPosition({1000, 0});
             front->SetLocalScale({2, 2});
         },
         {1190, 0},
         {"Front"}},
        // Zoomed out, world point 80 is 40 px from the centre: inside the 100-px canvas boxes.
        {"canvas boxes are tested on screen",
         [&] {
             engine.camera().SetOrthographicSize(1920);
             menu->GetComponent<BoxCollider2D>()->SetEnabled(true);
         },
         {80, 0},
         {"Menu", "Back", "Backdrop"}},
        {"and drop out once the screen point leaves them", [] {}, {120, 0}, {"Back"}},
        {"a part moved out past its parent's box, no frame between",
         [&] {
             // Child's centre lands at 1000 + 150 * 2 = 1300, past Front's right edge at 1200. A
             // query must therefore not skip a child because its parent's box was missed, nor
             // count on a frame having run since the move.
             child->SetLocalPosition({150, 0});
         },
         {1300, 0},
         {"Child"}},
    };
    for (const Step &s : steps) {
        s.change();
        EXPECT_EQ(hitNames(s.at), s.expected) << s.what;
    }
}

TEST_F(OverlapTest, ReportsHitsTopMostFirst)
{
    runSteps();
}

TEST_F(OverlapTest, CullingSubtreesGiveTheSameHits)
{
    for (GameObject *o : {back, front, menu})
        o->SetCullsSubtree(true);
    engine.Step();
    runSteps();
}

TEST_F(OverlapTest, DestroyedObjectsStopHittingAtOnce)
{
    front->Destroy();
    // Child drops out together with its parent Front, although no Step has run since Destroy.
    EXPECT_EQ(hitNames({0, 0}), (std::vector<QString>{"Menu", "Back", "Backdrop"}));
}

} // namespace
