// Redraws asked for a later frame: those due in one frame make one redraw, run where the last of
// them stands, so it sees whatever ran before it; those due in other frames each run.
#include "EditorFixture.h"

#include "engine/Component.h"
#include "engine/Time.h"

using namespace relmap;

namespace {

// Notes the frame of each full redraw and where the person stood.
class RedrawLog : public LineDrawer
{
public:
    struct Redraw
    {
        long long frame;
        QPointF person;
    };
    std::vector<Redraw> *log;

    explicit RedrawLog(std::vector<Redraw> *out) : log(out) {}
    void RefreshLinesPerson(GameObject *, GameObject *node, bool) override
    {
        log->back().person = node->position();
    }
    void RefreshLinesRelation(GameObject *, GameObject *, bool) override {}
    void RefreshLinesGroup(GameObject *, GameObject *, bool) override {}
    void RefreshGroupFramesOf(GameObject *, GameObject *, bool) override {}
    void RedrawStarted(GameObject *) override { log->push_back({Time::frameCount(), {}}); }
    void RedrawTouched(GameObject *, const LineTouch &) override {}
};

class Redraws : public EditorFixture
{
protected:
    std::vector<RedrawLog::Redraw> log;

    void SetUp() override
    {
        EditorFixture::SetUp();
        Open(QStringLiteral(R"({"Persons":[{"ID":"p","Name":"Ann","ObjectScale":1,"x":0,"y":0}]})"));
        Frames(10); // what the open asked for has run
        common()->SetLineDrawer(std::make_unique<RedrawLog>(&log));
    }
};

} // namespace

TEST_F(Redraws, RequestsDueInOneFrameRedrawOnceAfterWhatRanBetweenThem)
{
    const long long now = Time::frameCount();
    GameObject *person = common()->GetPersonObjectByID("p");
    common()->RedrawLinesIn(1);
    // Something else due in the same frame, asked for between the two.
    controller()->DelayMethod(1, [person] { person->SetPosition({50, 60}); });
    common()->RedrawLinesIn(1);
    common()->RedrawLinesIn(2);
    common()->RedrawLinesIn(2);
    EXPECT_TRUE(common()->isRedrawDue());
    Frames(3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].frame, now + 1);
    EXPECT_EQ(log[0].person, QPointF(50, 60)) << "the redraw ran before a change due in its frame";
    EXPECT_EQ(log[1].frame, now + 2);
    EXPECT_FALSE(common()->isRedrawDue());
}

TEST_F(Redraws, AForcedUpdateAndAZoomChangeInOneFrameRedrawOnce)
{
    // As on opening: a forced update redraws two frames on, and the canvas set to zoom 1 in the
    // frame after asks for a redraw in the next.
    const long long now = Time::frameCount();
    common()->isForceUpdate = true;
    Frames(2);
    common()->RedrawLinesIn(1);
    Frames(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].frame, now + 3);
    // Asked for at once, a redraw still runs at once.
    common()->RedrowLines();
    EXPECT_EQ(log.size(), 2u);
}
