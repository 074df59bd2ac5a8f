/*
 * Runs the editor inside the test process and checks when an edit reaches the store, and when the
 * stored record must stay as it was. A test opens a diagram, moves its person, then lets time
 * pass, takes the focus away, quits or leaves for the list, and compares the stored record with
 * what it expects. Time advances only as the engine is stepped, so a wait of 30 seconds is a run
 * of frames and not a real pause. The drag flag and the store instance are shared static state, so
 * a test that changes them in the middle has to put them back before it expects a normal save.
 */
#include "EditorFixture.h"
#include "editor/DiagramEdits.h"

#include "engine/Button.h"
#include "engine/Text.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"
#include "ui/MsgBox.h"
#include "storage/StoreKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace relmap;

namespace {

// The person starts at x 0, so a different x in the store proves that a save took place.
const QString kOnePerson = QStringLiteral(R"({"Persons":[{"ID":"p","Name":"Ann","ObjectScale":1,"x":0,"y":0}]})");

class Saving : public EditorFixture
{
protected:
    // x of the person as the stored record's diagram text has it.
    double StoredX(const DiagramPtr &d)
    {
        // Parsed twice, because the record is JSON and holds the diagram as JSON text in one of
        // its fields. Qt gives empty values for what it can't parse or find, so a missing record
        // reads as 0, like the unmoved person. That is why the moves go to other values.
        const QJsonObject record = QJsonDocument::fromJson(StoredRecord(d).toUtf8()).object();
        const QJsonObject text = QJsonDocument::fromJson(record["DiagramJson"].toString().toUtf8()).object();
        return text["Persons"].toArray()[0].toObject()["x"].toDouble();
    }
    void Move(double x)
    {
        // The edit takes the old position along with the new one, so the old one is read from the
        // live object just before. The person "p" must be on the canvas, as the pointer is used
        // unchecked.
        const QPointF from = common()->GetPersonObjectByID("p")->localPosition();
        common()->edits().MoveNodes({{NodeKind::Person, "p", from, {x, 0}}});
    }
};

TEST_F(Saving, PeriodicSaveRunsThirtySecondsAfterAGoodSaveAndThreeAfterASkippedOne)
{
    const DiagramPtr d = Open(kOnePerson);
    Move(111);
    // Open() has already stepped four frames, about 0.07 s, so the clock stands near 29.57 here
    // and near 30.57 after the next second, on either side of the 30 second mark.
    Seconds(29.5);
    EXPECT_EQ(StoredX(d), 0.0) << "nothing is saved before the first 30 seconds";
    Seconds(1);
    EXPECT_EQ(StoredX(d), 111.0);

    // A drag holds the save back; it is tried again 3 seconds later.
    Move(222);
    GameController::_movingObject = true;
    // The save is due 30 seconds after the one near 30, so at about 60. This wait ends near 61,
    // after the skipped attempt and before the retry at about 63, which the 3 seconds below then
    // cover.
    Seconds(30.5);
    EXPECT_EQ(StoredX(d), 111.0);
    GameController::_movingObject = false;
    Seconds(3);
    EXPECT_EQ(StoredX(d), 222.0);

    // An open editing dialog holds it back too; once closed, the next run saves, then 30 s pass.
    Move(333);
    // A bare object is enough, since the tag is what marks it as an open editing dialog.
    GameObject *dialog = GameObject::Create("Dialog");
    dialog->SetTag("DialogEditPerson");
    Seconds(31);
    EXPECT_EQ(StoredX(d), 222.0);
    dialog->Destroy();
    const double closed = engine.clock().time;
    // Stops in the very frame that saves, so the 29.5 seconds further down are counted from that
    // save. The limit of 10 seconds ends the loop if no save comes.
    while (StoredX(d) != 333.0 && engine.clock().time < closed + 10)
        engine.Step();
    EXPECT_LE(engine.clock().time - closed, 3.1) << "the retry comes within 3 seconds";
    Move(444);
    Seconds(29.5);
    EXPECT_EQ(StoredX(d), 333.0);
    Seconds(1);
    EXPECT_EQ(StoredX(d), 444.0);
}

TEST_F(Saving, FocusLossAndQuitSave)
{
    const DiagramPtr d = Open(kOnePerson);
    Move(50);
    // No frame is stepped before the check, so the save has to be complete when this call returns.
    engine.SetApplicationFocus(false);
    EXPECT_EQ(StoredX(d), 50.0);
    // Quitting saves even in the middle of a drag: there is no later chance.
    Move(60);
    GameController::_movingObject = true;
    engine.Quit();
    EXPECT_EQ(StoredX(d), 60.0);
}

TEST_F(Saving, LeavingStoresAThumbnailOfTheSquareMiddleAndLogsTheCounts)
{
    const DiagramPtr d = Open(QStringLiteral(R"({"Persons":[{"ID":"p","ObjectScale":1},{"ID":"q","ObjectScale":1}],"Relations":[{"ID":"r","ObjectScale":1}]})"));
    common()->config().DisplayScale = 0.5;
    controller()->BackScene_OnClicked();
    // Leaving takes several frames; 40 of them are about two thirds of a second.
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "List");
    ASSERT_TRUE(d->Image);
    EXPECT_EQ(QSize(d->Image->width(), d->Image->height()), QSize(256, 256));
    const QJsonObject record = QJsonDocument::fromJson(StoredRecord(d).toUtf8()).object();
    EXPECT_FALSE(record["ImageBase64"].toString().isEmpty());
    bool logged = false;
    // Other events may be recorded as well, so they are passed over, and the flag proves that the
    // wanted one was there at all.
    for (const auto &e : Analytics::Recorded())
        if (e.name == "save_diagram") {
            logged = true;
            EXPECT_EQ(e.params["diagram_id"].toString(), d->ID);
            EXPECT_EQ(e.params["person_count"].toInt(), 2);
            EXPECT_EQ(e.params["relation_count"].toInt(), 1);
            EXPECT_EQ(e.params["group_count"].toInt(), 0);
        }
    EXPECT_TRUE(logged);
}

TEST_F(Saving, CropMiddleTakesTheCentredSquare)
{
    // Each pixel carries its own column in red and its row in green, so the first pixel of a crop
    // tells where it was cut from.
    QImage screen(5, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            screen.setPixel(x, y, qRgb(x, y, 0));
    struct Case
    {
        int w, h;
        QPoint topLeft;
    };
    // Lower left corner ((W - w) / 2, (H - h) / 2) from the bottom, truncated.
    for (const Case &c : std::vector<Case>{{5, 5, {0, 2}}, {3, 3, {1, 3}}, {2, 5, {1, 2}}, {4, 4, {0, 2}}}) {
        // For 3 x 3 out of 5 x 8 the left edge is (5 - 3) / 2 = 1 and the lower edge (8 - 3) / 2 =
        // 2 rows from the bottom, 2.5 truncated. QImage counts rows from the top, so the crop
        // begins at row 8 - 2 - 3 = 3.
        const QImage crop = GameController::CropMiddle(screen, c.w, c.h);
        EXPECT_EQ(crop.size(), QSize(c.w, c.h));
        EXPECT_EQ(QPoint(qRed(crop.pixel(0, 0)), qGreen(crop.pixel(0, 0))), c.topLeft) << c.w << "x" << c.h;
    }
}

TEST_F(Saving, AnUnreadableDiagramIsNeverSavedOver)
{
    // The first person is sound and the second has a picture that is not Base64, so reading fails
    // partway with one person already read.
    const QString damaged = QStringLiteral(
        R"({"Persons":[{"ID":"p","Name":"Ann","ObjectScale":1},{"ID":"q","PictureBase64":"%%%","ObjectScale":1}]})");
    const DiagramPtr d = Open(damaged);
    const QString before = StoredRecord(d);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "ErrorLoadDiagram");
    EXPECT_TRUE(controller()->savingBlocked());
    // What was read before the damage is drawn.
    GameObject *read = common()->GetPersonObjectByID("p");
    ASSERT_NE(read, nullptr);
    GameObject *label = read->GetComponent<PersonController>()->_label;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Ann");

    // Goes past the 30 second save and its 3 second retries, then loses the focus, then leaves.
    // None of these may write the record, yet leaving must still reach the list.
    Seconds(40);
    engine.SetApplicationFocus(false);
    controller()->BackScene_OnClicked();
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "List");
    EXPECT_EQ(StoredRecord(d), before);
    EXPECT_EQ(d->DiagramJson, damaged);
}

// The list's load leaves the text in the store; one found damaged only when the editor reads it is
// handled as one that never read: the message, saving off, the record as it was.
TEST_F(Saving, ATextFoundDamagedWhenOpenedIsNeverSavedOver)
{
    auto diagram = std::make_shared<Diagram>();
    // Saved in the normal way first so that the store knows the diagram; only then is its record
    // replaced by the damaged one. Open() would not do here, as it puts its own text into the list
    // and the store.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram({diagram}, diagram->ID));
    // The \q inside the diagram text is not an escape that JSON allows.
    const QString damaged = QStringLiteral(R"({"ID":"%1","Name":"n","DiagramJson":"{\"Persons\":\q}"})").arg(diagram->ID);
    ASSERT_TRUE(store->SetString(StoreKeys::RecordKey(diagram->ID), damaged) && store->Save());
    ASSERT_TRUE(ListCommon::LoadDiagrams());
    opener->Request({diagram->ID});
    engine.LoadScene("Diagram");
    engine.Step();
    // The controller exists only once the scene is built, so this comes after the first step. It
    // must also precede the next frames, in which the message is raised.
    controller()->ask = [this](const QString &message, const QStringList &, const auto &) { asked.push_back(message); };
    Frames(3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "ErrorLoadDiagram");
    EXPECT_TRUE(controller()->savingBlocked());

    Seconds(40);
    controller()->BackScene_OnClicked();
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "List");
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(diagram->ID)), damaged);
    EXPECT_EQ(SaveDiagramHelper::UnreadableIds(), QStringList{diagram->ID});
}

TEST_F(Saving, AFailedSaveWhenLeavingKeepsTheEditorOpen)
{
    const DiagramPtr d = Open(kOnePerson);
    Move(70);
    // The store goes away: the save fails.
    PrefsStore::SetInstance(nullptr);
    controller()->BackScene_OnClicked();
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "Diagram");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "ErrorSaveDiagram");
    // The refused leave has to be undone completely, with the loading display hidden and the
    // leaving state cleared, so that the second attempt below can start afresh.
    EXPECT_FALSE(controller()->_loading->activeSelf());
    EXPECT_NE(common()->GetPersonObjectByID("p"), nullptr);
    EXPECT_FALSE(controller()->isLeaving());

    // Once the store is back, leaving works and keeps the edit.
    PrefsStore::SetInstance(store.get());
    controller()->BackScene_OnClicked();
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "List");
    EXPECT_EQ(StoredX(d), 70.0);
}

TEST_F(Saving, NothingSelectedOpensAnEmptyCanvasAndLeavesWithoutSaving)
{
    // No diagram is requested beforehand, so the scene has nothing to load and nothing it could
    // save to.
    engine.LoadScene("Diagram");
    Frames(3);
    EXPECT_TRUE(controller()->savingBlocked());
    controller()->BackScene_OnClicked();
    Frames(40);
    EXPECT_EQ(engine.activeSceneName(), "List");
}

} // namespace

TEST_F(Saving, EditorMessagesShowInTheScreensMessageBox)
{
    // The real message path, not the recording one of the fixture.
    auto diagram = std::make_shared<Diagram>();
    diagram->DiagramJson = QStringLiteral(R"({"Persons":[{"ID":"q","PictureBase64":"%%%"}]})");
    ListCommon::_Diagrams = DiagramList{diagram};
    opener->Request({diagram->ID});
    engine.LoadScene("Diagram");
    engine.Step();
    // The message is not up yet in the frame that builds the scene; it comes in one of the next
    // three.
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
    Frames(3);

    ASSERT_TRUE(MessageHelper::IsMsgCanvasOn());
    MsgBox *box = MsgBox::Find();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsVisible);
    ASSERT_EQ(box->ContentList.size(), 1u);
    // Compared with the localized text for the key, so the check holds whichever language is
    // installed.
    EXPECT_EQ(box->ContentList[0]->GetComponentInChildren<Text>()->text(), Localization::Text("ErrorLoadDiagram"));
    ASSERT_EQ(box->ButtonList.size(), 1u);
    box->ButtonList[0]->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
}
