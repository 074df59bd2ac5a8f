#pragma once

#include "dialogs/DialogTemplates.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/GameController.h"
#include "editor/NodeController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace relmap::test {

// A diagram text with that many persons "p0", "p1", ... named "Person 0", ...
inline QString PersonsText(int count)
{
    QStringList persons;
    for (int i = 0; i < count; ++i)
        persons << QStringLiteral(R"({"ID":"p%1","Name":"Person %1","ObjectScale":1,"x":%2,"y":%3})")
                       .arg(i)
                       .arg(-400 + (i % 10) * 90)
                       .arg(600 - (i / 10) * 90);
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},"Persons":[%1]})")
        .arg(persons.join(u','));
}

// The editor screen with the dialogs, on a 1080 x 1920 screen, with a preference store in a
// temporary folder (AppKickCount 2 unless a test sets it, so the help dialog stays shut).
class DialogsFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store;
    std::shared_ptr<DiagramOpener> opener;
    Engine engine{QSize(1080, 1920)};

    void SetUp() override
    {
        OpenStore();
        store->SetInt("AppKickCount", 2);
        store->Save();
        ListCommon::Reset();
        Analytics::SetLogFile({});
        Analytics::ClearRecorded();
        GameController::ResetForTests();
        engine.RegisterScene("List", [] { GameObject::Create("ListScreen"); });
        opener = DialogTemplates::RegisterDiagramScene(engine);
    }
    void TearDown() override
    {
        PrefsStore::SetInstance(nullptr);
        ListCommon::Reset();
    }
    // The store file opened anew, as the app does when it starts again.
    void OpenStore()
    {
        PrefsStore::SetInstance(nullptr);
        store.reset();
        store = PrefsStore::Open(dir.filePath("prefs.sqlite"));
        ASSERT_TRUE(store);
        PrefsStore::SetInstance(store.get());
    }

    // isNew: as the list opens a diagram the user just created.
    void Open(const QString &text, bool isNew = false)
    {
        auto diagram = std::make_shared<Diagram>();
        diagram->DiagramJson = text;
        ListCommon::_Diagrams = DiagramList{diagram};
        opener->Request({diagram->ID, isNew});
        engine.LoadScene("Diagram");
        Frames(4);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    Common *common() { return Common::Find(); }
    // The open diagram's text as it would be saved now.
    QJsonObject Stored()
    {
        QString text, error;
        EXPECT_TRUE(JsonHelper::ToJson(&text, &error));
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
    void Tap(QPointF screen)
    {
        engine.input().MouseDown(0, screen);
        engine.Step();
        engine.input().MouseUp(0, screen);
        engine.Step();
    }
    // The dialog of an existing node as its edit button opens it (selected, in an edit session), or none.
    GameObject *OpenNodeDialog(NodeKind kind, const QString &id)
    {
        GameObject *node = common()->edits().nodeOf(kind, id);
        EXPECT_TRUE(node) << id.toStdString();
        if (!node)
            return nullptr;
        common()->ClearAllObjectsSelect();
        node->GetComponent<NodeController>()->isSelected = true;
        common()->edits().BeginSession(QStringLiteral("edit"));
        GameObject *root = kind == NodeKind::Person     ? common()->OpenPersonDialog(false)
                           : kind == NodeKind::Relation ? common()->OpenRelationDialog(false)
                                                        : common()->OpenGroupDialog(false);
        Frames(1);
        return root;
    }
    // Taps the centre of an object's screen rect (screen pixels, y up).
    void TapObject(GameObject *o)
    {
        ASSERT_TRUE(o && o->screenRect());
        const QRectF r = *o->screenRect();
        Tap({r.center().x(), engine.screenSize().height() - r.center().y()});
    }
};

} // namespace relmap::test
