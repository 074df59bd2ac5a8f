// Redraws asked for a later frame: those due in one frame make one redraw, run where the last of
// them stands, so it sees whatever ran before it; those due in other frames each run. An open draws
// the diagram whole once and redraws its lines once.
#include "EditorFixture.h"

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/VectorShape.h"

#include <QImage>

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

namespace {

// Persons in each layout, the one shown as a picture alone with no picture of its own (it takes the
// default picture); a couple with two children for the family lines; a relation and a group shown as
// their default picture alone, and a relation whose label would have a picture above it but has none
// of its own, so none shows.
QString EveryLook()
{
    const QString look = QStringLiteral(
        R"("BackColor":{"r":0.9,"g":0.95,"b":1,"a":1},"ForeColor":{"r":0.1,"g":0.1,"b":0.1,"a":1},"IsFrame":true,)"
        R"("FrameColor":{"r":0.2,"g":0.4,"b":0.7,"a":1},"LineColor":{"r":0.7,"g":0.3,"b":0.2,"a":1},"LineWidth":2,)"
        R"("GroupBackColor":{"r":1,"g":0.8,"b":0.6,"a":0.3},"ObjectScale":1)");
    QString text = QStringLiteral(
        R"({"Config":{"Mode":1,"TreeLineWidth":2,"TreeLineColor":{"r":0.35,"g":0.25,"b":0.15,"a":1},)"
        R"("BackColor":{"r":1,"g":1,"b":1,"a":1},"BackgroundAlpha":1,)"
        R"("CanvasSizeWidth":64,"CanvasSizeHeight":64},"Persons":[)"
        R"({"ID":"a","Name":"Ann","DisplayType":0,"SpouseID":"b",LOOK,"x":-250,"y":600},)"
        R"({"ID":"b","Name":"Ben","DisplayType":1,"SpouseID":"a",LOOK,"x":250,"y":550},)"
        R"({"ID":"c","Name":"Cat","DisplayType":2,"FatherID":"b","MotherID":"a",LOOK,"x":-250,"y":150},)"
        R"({"ID":"d","Name":"Dan","Nickname":"D","DisplayType":3,"FatherID":"b","MotherID":"a",LOOK,"x":200,"y":50}],)"
        R"("Relations":[{"ID":"r","Name":"friends","DisplayType":2,"Persons":[{"PersonID":"c"},{"PersonID":"d"}],)"
        R"(LOOK,"x":100,"y":-380},)"
        R"({"ID":"s","Name":"team","DisplayType":3,"Persons":[{"PersonID":"a"},{"PersonID":"c"}],LOOK,"x":-380,"y":-300}],)"
        R"("Groups":[{"ID":"g","Name":"kids","DisplayType":2,"personIDs":["c","d"],LOOK,"x":0,"y":-150}]})");
    return text.replace(QStringLiteral("LOOK"), look);
}

class Opening : public EditorFixture
{
protected:
    // Loads the editor on EveryLook(); the scene is built, the diagram not yet read.
    void Load()
    {
        auto diagram = std::make_shared<Diagram>();
        diagram->DiagramJson = EveryLook();
        ListCommon::_Diagrams = DiagramList{diagram};
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, diagram->ID));
        opener->Request({diagram->ID});
        engine.LoadScene("Diagram");
        engine.Step();
    }
    static size_t Lines() { return GameObject::FindGameObjectsWithTag(QStringLiteral("Line")).size(); }
};

} // namespace

TEST_F(Opening, TheFirstFrameWithLinesIsWholeAndStays)
{
    Load();
    for (int frame = 0; frame < 10 && Lines() == 0; ++frame)
        engine.Step();
    ASSERT_GT(Lines(), 0u);
    EXPECT_FALSE(common()->isForceUpdate);
    EXPECT_FALSE(common()->isRedrawDue()) << "a second full redraw is due";
    auto *picture = common()->GetPersonObjectByID("c")->GetComponent<PersonController>()->_picture;
    ASSERT_TRUE(picture && picture->activeInHierarchy());
    EXPECT_EQ(picture->GetComponent<VectorShape>()->fillTexture(), common()->defaultPersonPictureImage);
    const QImage first = engine.RenderToImage();
    const size_t lines = Lines();
    Frames(10);
    EXPECT_EQ(Lines(), lines);
    EXPECT_TRUE(engine.RenderToImage() == first) << "a later frame shows something the first did not";
}

TEST_F(Opening, RedrawsTheLinesOnceTwoFramesAfterReading)
{
    Load();
    std::vector<RedrawLog::Redraw> log;
    common()->SetLineDrawer(std::make_unique<RedrawLog>(&log));
    const long long reading = Time::frameCount() + 1;
    Frames(10);
    ASSERT_EQ(log.size(), 1u);
    // Label nodes place their pictures a frame after they are drawn and their boxes on the next.
    EXPECT_EQ(log[0].frame, reading + 2);
}
