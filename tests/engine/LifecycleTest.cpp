/*
 * Pins down when the engine calls its components and when objects appear, go inactive and are
 * freed. Most tests attach Probes, which append each call with its frame number to a shared log,
 * then advance the engine with Step and compare the whole log, so order and frame are checked
 * together. A Probe's onUpdate hook lets a test create, destroy or schedule things from inside a
 * frame. Frames count from 1 at the first Step, and anything done before it happens at frame 0.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace relmap;

namespace {

using Log = std::vector<std::string>;

// Writes "<name>.<event>@<frame>" for every call the engine makes.
class Probe : public Component
{
public:
    Probe(Log &log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Start() override { note("Start"); }
    void Update() override
    {
        note("Update");
        // The hook runs after the note, so whatever it logs or causes comes after this component's
        // own Update entry.
        if (onUpdate)
            onUpdate();
    }
    void OnDestroy() override { note("OnDestroy"); }
    std::function<void()> onUpdate;

    void note(const char *event)
    {
        m_log.push_back(m_name + "." + event + "@" + std::to_string(engine().clock().frameCount));
    }

private:
    Log &m_log;
    std::string m_name;
};

class LifecycleTest : public ::testing::Test
{
protected:
    Log log; // outlives the engine, whose teardown still reports OnDestroy
    Engine engine;
};

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAndNewObjectsWaitForNextFrame)
{
    auto *a = GameObject::Create("A")->AddComponent<Probe>(log, "a");
    a->onUpdate = [&] {
        if (Time::frameCount() == 1)
            GameObject::Create("B")->AddComponent<Probe>(log, "b");
    };
    engine.Step();
    engine.Step();
    // Frame 2 shows two passes: b starts before a updates, although a comes first in the scene, so
    // pending Starts go ahead of the Updates.
    EXPECT_EQ(log, (Log{"a.Start@1", "a.Update@1", "b.Start@2", "a.Update@2", "b.Update@2"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreSkippedUntilActivated)
{
    GameObject *parent = GameObject::Create("P");
    GameObject *child = GameObject::Create("C", parent);
    child->AddComponent<Probe>(log, "c");
    parent->SetActive(false);

    engine.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(child->nodeItem()->isVisible());

    parent->SetActive(true);
    engine.Step();
    // Start was held back along with Update: the frame spent inactive leaves no entry, and both
    // come in frame 2, in the usual order.
    EXPECT_EQ(log, (Log{"c.Start@2", "c.Update@2"}));
    EXPECT_TRUE(child->nodeItem()->isVisible());
}

// The active state below a changed object follows every change of flag, parent or destruction, and
// agrees with what is drawn.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsFlagsParentsAndDestruction)
{
    GameObject *a = GameObject::Create("A");
    GameObject *b = GameObject::Create("B", a);
    GameObject *c = GameObject::Create("C", b);
    GameObject *off = GameObject::Create("Off");
    off->SetActive(false);
    const std::vector<GameObject *> all{a, b, c, off};

    struct Case
    {
        const char *step;
        std::function<void()> apply;
        std::vector<bool> expected; // a, b, c, off
    };
    // The steps build on each other. Turning c off under the inactive root changes nothing
    // visible, but its flag is kept, so c stays off when the root comes back. Once b and c are
    // destroyed, setting c active must not bring it back.
    const std::vector<Case> cases{
        {"start", [] {}, {true, true, true, false}},
        {"root off", [&] { a->SetActive(false); }, {false, false, false, false}},
        {"child off under off root", [&] { c->SetActive(false); }, {false, false, false, false}},
        {"root on, child stays off", [&] { a->SetActive(true); }, {true, true, false, false}},
        {"child on", [&] { c->SetActive(true); }, {true, true, true, false}},
        {"moved under inactive", [&] { b->SetParent(off); }, {true, false, false, false}},
        {"new parent turned on", [&] { off->SetActive(true); }, {true, true, true, true}},
        {"moved back", [&] { b->SetParent(a); }, {true, true, true, true}},
        {"middle destroyed", [&] { b->Destroy(); }, {true, false, false, true}},
        {"destroyed child set active", [&] { c->SetActive(true); }, {true, false, false, true}},
    };
    for (const Case &k : cases) {
        k.apply();
        // No Step runs between the cases, so the destroyed b and c are not yet freed and can still
        // be read here.
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i]->activeInHierarchy(), k.expected[i]) << k.step << ": " << i;
            EXPECT_EQ(all[i]->nodeItem()->isVisible(), k.expected[i]) << k.step << ": " << i;
        }
    }
}

// What a node reads off its parts each frame it reads again only when the revision moved: every change
// below that can change a part's box moves it on every object above, the object's own move does not.
TEST_F(LifecycleTest, SubtreeRevisionMovesWithEveryChangeBelowAndNotWithTheObjectsOwnMove)
{
    GameObject *root = GameObject::Create("Root");
    GameObject *layer = GameObject::Create("Layer", root);
    GameObject *part = GameObject::Create("Part", layer);
    part->SetSize({10, 10});
    struct Case
    {
        const char *step;
        std::function<void()> apply;
        bool moves;
    };
    // Each case starts from the state the last one left. Setting the size to the same 10x10 must
    // not count as a change, while showing the part under a hidden layer must, even though nothing
    // becomes visible.
    const std::vector<Case> cases{
        {"root moved", [&] { root->SetLocalPosition(QPointF(5, 5)); }, false},
        {"root scaled", [&] { root->SetLocalScale(QPointF(2, 2)); }, false},
        {"part set to what it is", [&] { part->SetSize(QSizeF(10, 10)); }, false},
        {"part resized", [&] { part->SetSize(QSizeF(20, 10)); }, true},
        {"part moved", [&] { part->SetLocalPosition(QPointF(0, 3)); }, true},
        {"part turned", [&] { part->SetLocalRotation(90); }, true},
        {"layer moved", [&] { layer->SetLocalPosition(QPointF(1, 0)); }, true},
        {"part hidden", [&] { part->SetActive(false); }, true},
        {"layer hidden", [&] { layer->SetActive(false); }, true},
        {"part shown under the hidden layer", [&] { part->SetActive(true); }, true},
        {"part hidden again under it", [&] { part->SetActive(false); }, true},
        {"layer shown", [&] { layer->SetActive(true); }, true},
        {"a component added below", [&] { part->AddComponent<Probe>(log, "p"); }, true},
    };
    for (const Case &k : cases) {
        const quint64 before = root->subtreeRevision();
        k.apply();
        EXPECT_EQ(root->subtreeRevision() != before, k.moves) << k.step;
    }
}

TEST(DelayMethod, LetsThatManyFramesPass)
{
    Log log;
    struct Case
    {
        int frames;
        long long runsInFrame;
    };
    // The request is made in frame 1, so a delay of n runs in frame 1 + n: 0 still runs in the
    // same frame, 3 runs in frame 4. Six Steps leave room for the longest, and ranAt stays -1 if
    // the action is never run.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
        // A new engine for each case starts the frame count over. The log is declared outside the
        // loop because the engine's teardown still writes to it.
        Engine fresh;
        long long ranAt = -1;
        auto *probe = GameObject::Create("A")->AddComponent<Probe>(log, "a");
        probe->onUpdate = [&] {
            if (Time::frameCount() == 1)
                probe->DelayMethod(c.frames, [&] { ranAt = Time::frameCount(); });
        };
        for (int i = 0; i < 6; ++i)
            fresh.Step();
        EXPECT_EQ(ranAt, c.runsInFrame) << "frames " << c.frames;
    }
}

TEST_F(LifecycleTest, DelayedActionsDieWithTheirComponent)
{
    auto *probe = GameObject::Create("A")->AddComponent<Probe>(log, "a");
    bool ran = false;
    probe->DelayMethod(2, [&] { ran = true; });
    engine.Step();
    // One frame has passed, so the action is still pending. The two Steps that follow give it time
    // to come due, which makes a false flag mean that it was dropped.
    probe->gameObject()->Destroy();
    engine.Step();
    engine.Step();
    EXPECT_FALSE(ran);
}

TEST_F(LifecycleTest, DestroyedObjectIsHiddenAtOnceAndFreedAtEndOfFrame)
{
    GameObject *killer = GameObject::Create("Killer");
    GameObject *victim = GameObject::Create("Victim");
    victim->SetTag("Target");
    GameObject::Create("Child", victim)->AddComponent<Probe>(log, "child");
    victim->AddComponent<Probe>(log, "victim");
    engine.Step();
    log.clear();

    bool seenAfterDestroy = true;
    // Added after the victim's probes, yet it updates before them, because the order follows the
    // objects in the scene and Killer was created first. Without that order the victim would
    // update before it is destroyed.
    auto *k = killer->AddComponent<Probe>(log, "killer");
    engine.Step(); // k starts on this frame
    log.clear();
    k->onUpdate = [&] {
        victim->Destroy();
        seenAfterDestroy = GameObject::FindWithTag("Target") != nullptr || victim->activeInHierarchy() ||
                           victim->nodeItem()->isVisible();
        k->onUpdate = nullptr;
    };
    engine.Step();
    EXPECT_FALSE(seenAfterDestroy);
    // The victim comes after the killer in scene order: no Update once destroyed; OnDestroy at frame end.
    EXPECT_EQ(log, (Log{"killer.Update@3", "child.OnDestroy@3", "victim.OnDestroy@3"}));
    // The child reported OnDestroy before its parent, and with both freed Killer is the one root
    // left.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(LifecycleTest, LoadSceneAtEndOfFrameDestroysThePreviousScene)
{
    Probe *first = nullptr;
    engine.RegisterScene("One", [&] { first = GameObject::Create("One")->AddComponent<Probe>(log, "one"); });
    engine.RegisterScene("Two", [&] { GameObject::Create("Two")->AddComponent<Probe>(log, "two"); });
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    // The request is accepted at once but carried out at the end of frame 1, so the builder sets
    // first during the Step below, and its probe starts in frame 2. An unknown name is refused
    // straight away.
    ASSERT_TRUE(engine.LoadScene("One"));
    engine.Step();
    EXPECT_EQ(engine.activeSceneName(), "One");

    bool staleActionRan = false;
    first->onUpdate = [&] {
        // Due in frame 3, but its component is destroyed at the end of frame 2, so the action must
        // go with it. The old scene lives until then, which is why first can still be used after
        // LoadScene.
        first->DelayMethod(1, [&] { staleActionRan = true; });
        engine.LoadScene("Two");
        first->onUpdate = nullptr;
    };
    engine.Step();
    engine.Step();
    EXPECT_EQ(log, (Log{"one.Start@2", "one.Update@2", "one.OnDestroy@2", "two.Start@3", "two.Update@3"}));
    EXPECT_FALSE(staleActionRan);
    EXPECT_EQ(engine.activeSceneName(), "Two");
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0]->name(), "Two");
}

TEST_F(LifecycleTest, ScaledWaitsStopWithGameTimeRealWaitsDoNot)
{
    auto *probe = GameObject::Create("A")->AddComponent<Probe>(log, "a");
    bool scaled = false, real = false;
    Time::SetTimeScale(0.0);
    // At scale 0 the two Steps of 0.25 add up to 0.5 real seconds and no game time. Back at scale
    // 1 the scaled wait needs its full 0.5 again, so it fires on the second Step and not the
    // first. A wait ends when its time is exactly reached; 0.25 and 0.5 have no rounding error.
    probe->WaitSeconds(0.5, [&] { scaled = true; });
    probe->WaitSecondsRealtime(0.5, [&] { real = true; });
    engine.Step(0.25);
    EXPECT_FALSE(real);
    engine.Step(0.25);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    Time::SetTimeScale(1.0);
    engine.Step(0.25);
    EXPECT_FALSE(scaled);
    engine.Step(0.25);
    EXPECT_TRUE(scaled);
}

TEST_F(LifecycleTest, EndOfFrameActionsRunAfterUpdatesOfThatFrame)
{
    auto *a = GameObject::Create("A")->AddComponent<Probe>(log, "a");
    auto *b = GameObject::Create("B")->AddComponent<Probe>(log, "b");
    a->onUpdate = [&] {
        // Requested during a's Update, before b has had its turn, so the entry after b.Update
        // shows that the action waits for the whole pass.
        a->AtEndOfFrame([&] { a->note("EndOfFrame"); });
        a->onUpdate = nullptr;
    };
    engine.Step();
    (void)b;
    EXPECT_EQ(log, (Log{"a.Start@1", "b.Start@1", "a.Update@1", "b.Update@1", "a.EndOfFrame@1"}));
}

} // namespace

namespace {

class AppWatcher : public Component
{
public:
    void OnApplicationFocus(bool hasFocus) override { calls.push_back(hasFocus ? "focus" : "blur"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
    std::vector<std::string> calls;
};

TEST(Application, FocusAndQuitReachActiveComponents)
{
    Engine engine;
    auto *active = GameObject::Create("On")->AddComponent<AppWatcher>();
    GameObject *off = GameObject::Create("Off");
    auto *inactive = off->AddComponent<AppWatcher>();
    off->SetActive(false);
    bool quitSignalled = false;
    QObject::connect(&engine, &Engine::quitRequested, [&] { quitSignalled = true; });

    // No Step is run, so these calls reach the components directly, without waiting for a frame or
    // for Start. The inactive object gets none of them, quit included.
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    engine.Quit();
    EXPECT_EQ(active->calls, (std::vector<std::string>{"blur", "focus", "quit"}));
    EXPECT_TRUE(inactive->calls.empty());
    EXPECT_TRUE(quitSignalled);
}

} // namespace
