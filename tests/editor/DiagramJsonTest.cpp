/*
 * Loads diagram texts into a live editor scene and compares what is saved with the parsed members
 * or with a text built by DiagramText alone. The fixture's Open puts a text into the scene, Save
 * writes the scene's diagram back, and Obj parses that for single members. Between them the tests
 * cover defaults, the conversion of positions, a full round trip and a read that fails half way.
 */
#include "EditorFixture.h"

#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "model/DiagramText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace relmap;

namespace {

class DiagramJson : public EditorFixture
{
protected:
    QString Save()
    {
        QString text, error;
        EXPECT_TRUE(JsonHelper::ToJson(&text, &error)) << error.toStdString();
        return text;
    }
    // Text that does not parse gives an empty object, so lookups in it yield zeros, empty strings
    // and empty arrays rather than a crash.
    static QJsonObject Obj(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
    static QString Compact(const QString &text) { return QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact)); }
};

TEST_F(DiagramJson, BlankTextReadsAndWritesBackTheSameMembersCompactly)
{
    Open(JsonHelper::GenerateNewJson());
    const QString written = Save();
    MyDiagram blank;
    QString error;
    // The expected text comes from reading and writing the template without a scene, so a
    // difference must come from the way through the editor.
    ASSERT_TRUE(DiagramText::Read(JsonHelper::GenerateNewJson(), &blank, &error));
    EXPECT_EQ(written, DiagramText::Write(blank));
    EXPECT_FALSE(written.contains(' '));
    const QJsonObject o = Obj(written);
    EXPECT_EQ(o["Config"].toObject()["CanvasSizeWidth"].toDouble(), 64.0);
    EXPECT_EQ(o["Config"].toObject()["ImageResolution"].toInt(), 4);
    for (const char *list : {"Persons", "Relations", "Groups"})
        EXPECT_EQ(o[list].toArray().size(), 0) << list;
}

TEST_F(DiagramJson, PositionIsStoredAtZoomOneWithoutTheCanvasOffset)
{
    Open(JsonHelper::GenerateNewJson());
    // Panned by (100, 50) and zoomed to 2, as the background does it.
    GameObject *area = controller()->_camvasObjectsArea;
    area->SetLocalPosition({100, 50});
    // The area's scale and the config's DisplayScale are set together, so that the scene and the
    // settings agree on the zoom.
    area->SetLocalScale({2, 2});
    common()->config().DisplayScale = 2;
    Person person;
    person.init(1);
    GameObject *node = common()->edits().AddNode(person, {300, 200});
    ASSERT_NE(node, nullptr);
    Frames(1);
    QString text, error;
    ASSERT_TRUE(JsonHelper::ToJson(&text, &error));
    const QJsonObject o = Obj(text);
    const QJsonObject p = o["Persons"].toArray()[0].toObject();
    // The canvas offset comes off first, then the zoom: (300 - 100) / 2 = 100 and (200 - 50) / 2 =
    // 75. Dividing before subtracting would give 50 for both.
    EXPECT_EQ(p["x"].toDouble(), 100.0);
    EXPECT_EQ(p["y"].toDouble(), 75.0);
    EXPECT_EQ(o["Config"].toObject()["DisplayScale"].toDouble(), 1.0);
    // Saving converts a copy of the position; the node itself must stay where it was.
    EXPECT_EQ(node->position(), QPointF(300, 200));
}

TEST_F(DiagramJson, AbsentMembersTakeTheirDefaultsAndWriteBackAsEmptyLists)
{
    // Members out of order, whole numbers for decimals, members nobody knows.
    const QString text = QStringLiteral(
        R"({"Persons":[{"y":-40,"x":120,"ID":"p1","Name":"Ann","ObjectScale":1,"Unknown":3},)"
        R"({"ID":"p2","ObjectScale":1,"FrameColor":{"r":1,"g":0,"b":0,"a":0.5}}],)"
        R"("Relations":[{"ID":"r1","ObjectScale":1}],"Groups":[{"ID":"g1","ObjectScale":1}],)"
        R"("Config":{"Title":"T","CanvasSizeWidth":64,"CanvasSizeHeight":64}})");
    Open(text);
    const Config &config = common()->config();
    EXPECT_EQ(config.ImageResolution, 4);
    EXPECT_EQ(config.DefaultTemplate, 1);
    EXPECT_EQ(config.Title, "T");
    ASSERT_NE(common()->GetPersonObjectByID("p1"), nullptr);
    EXPECT_EQ(common()->GetPersonObjectByID("p1")->position(), QPointF(120, -40));
    EXPECT_EQ(common()->GetPersonObjectByID("p1")->GetComponent<PersonController>()->person().FrameColor,
              ModelColors::Frame);
    EXPECT_EQ(common()->GetPersonObjectByID("p2")->GetComponent<PersonController>()->person().FrameColor,
              Color(1, 0, 0, 0.5f));
    // An unset link is an empty ID, so looking one up must find nobody.
    EXPECT_EQ(common()->GetPersonObjectByID(""), nullptr);

    const QJsonObject o = Obj(Save());
    // A member that was not written would read as undefined, which differs from an empty array, so
    // these two lines prove that the lists are written even when empty.
    EXPECT_EQ(o["Relations"].toArray()[0].toObject()["Persons"], QJsonArray());
    EXPECT_EQ(o["Groups"].toArray()[0].toObject()["personIDs"], QJsonArray());
    EXPECT_EQ(o["Persons"].toArray()[0].toObject()["PictureBase64"].toString(), "");
}

TEST_F(DiagramJson, PersonsRelationsAndGroupsSurviveARoundTrip)
{
    QImage photo(32, 16, QImage::Format_ARGB32);
    photo.fill(QColor(10, 200, 30));
    // The photo is encoded by the editor's own helper, because the saved text has to hold the same
    // Base64 string after the picture was decoded and encoded again.
    const QString picture = JsonHelper::PictureToBase64String(Texture2D::FromImage(photo));
    const QString text = QStringLiteral(
        R"({"Config":{"Mode":1,"Title":"Family","CanvasSizeWidth":30,"CanvasSizeHeight":40,"ImageResolution":2,"DefaultTemplate":3},)"
        R"("Persons":[{"ID":"a","Name":"A","Nickname":"n","PictureBase64":"%1","ImageType":7,"DisplayType":3,"ObjectScale":1.5,"x":10.5,"y":-20,"SpouseID":"b"},)"
        R"({"ID":"b","Name":"B","DisplayType":1,"ObjectScale":1,"x":300,"y":0}],)"
        R"("Relations":[{"ID":"r","Name":"friends","Persons":[{"PersonID":"a","ArrowType":2},{"PersonID":"b","ArrowType":0}],"ObjectScale":1,"x":5,"y":6}],)"
        R"("Groups":[{"ID":"g","Name":"G","personIDs":["a","b"],"ObjectScale":1,"x":-7,"y":8}]})").arg(picture);
    Open(text);
    MyDiagram expected;
    QString error;
    // The expectation starts from the same text read without a scene, and is then patched with
    // just those values that loading or saving is meant to change.
    ASSERT_TRUE(DiagramText::Read(text, &expected, &error));
    // Reading fills the frame colours and the zoom is written as 1; the rest comes back as it went in.
    expected.Config.DisplayScale = 1;
    for (MyPerson &p : expected.Persons)
        p.FrameColor = ModelColors::Frame;
    for (MyRelation &r : expected.Relations)
        r.FrameColor = ModelColors::Frame;
    for (MyGroup &g : expected.Groups)
        g.FrameColor = ModelColors::Frame;
    // The frame round the members puts the group's node at the frame's upper left corner.
    const QPointF corner = common()->GetGroupObjects().front()->position();
    expected.Groups[0].x = float(corner.x());
    expected.Groups[0].y = float(corner.y());
    EXPECT_EQ(Save().toStdString(), DiagramText::Write(expected).toStdString());
}

TEST_F(DiagramJson, ABrokenPictureStopsTheReadAfterTheNodesBeforeIt)
{
    Open(JsonHelper::GenerateNewJson());
    for (PersonController *p : common()->GetPersons())
        p->gameObject()->Destroy();
    QString error;
    // A failed read is not rolled back: "ok" is already in the scene when the picture of "bad"
    // fails to decode, and "never" is not reached. Callers that need the old diagram must restore
    // it themselves.
    EXPECT_FALSE(JsonHelper::FromJson(
        R"({"Persons":[{"ID":"ok","ObjectScale":1},{"ID":"bad","PictureBase64":"!!notbase64","ObjectScale":1},{"ID":"never"}]})",
        &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(common()->GetPersonObjectByID("ok"), nullptr);
    EXPECT_EQ(common()->GetPersonObjectByID("never"), nullptr);
    EXPECT_FALSE(JsonHelper::FromJson("not json", &error));
}

} // namespace
