#pragma once

#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramScene.h"
#include "editor/GameController.h"
#include "editor/PersonController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "model/JsonHelper.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace relmap {

// The editor screen on a 1080 x 1920 virtual screen, with a store in a temporary folder holding the
// diagrams given to Open().
class EditorFixture : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store;
    Engine engine{QSize(1080, 1920)};
    std::vector<QString> asked;
    std::shared_ptr<DiagramOpener> opener;

    void SetUp() override
    {
        store = PrefsStore::Open(dir.filePath("prefs.sqlite"));
        ASSERT_TRUE(store);
        PrefsStore::SetInstance(store.get());
        ListCommon::Reset();
        Analytics::SetLogFile({});
        Analytics::ClearRecorded();
        GameController::ResetForTests();
        engine.RegisterScene("List", [] { GameObject::Create("ListScreen"); });
        opener = RegisterDiagramScene(engine);
    }
    void TearDown() override
    {
        PrefsStore::SetInstance(nullptr);
        ListCommon::Reset();
    }

    // Stores a diagram with this text and opens it in the editor; returns its entry.
    DiagramPtr Open(const QString &text, bool store_ = true)
    {
        auto diagram = std::make_shared<Diagram>();
        diagram->DiagramJson = text;
        ListCommon::_Diagrams = DiagramList{diagram};
        if (store_) {
            EXPECT_TRUE(SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, diagram->ID));
        }
        opener->Request({diagram->ID});
        engine.LoadScene("Diagram");
        engine.Step(); // the scene is built at the end of this frame
        controller()->ask = [this](const QString &message, const QStringList &, const auto &) { asked.push_back(message); };
        Frames(3);
        return diagram;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    // Steps frames of 1/60 s until the clock has advanced by that many seconds.
    void Seconds(double s)
    {
        const double end = engine.clock().time + s;
        while (engine.clock().time < end - 1e-9)
            engine.Step();
    }

    GameController *controller() { return GameController::Find(); }
    // A record of the open diagram changed in its document, past the edits and their undo steps, as
    // a node's test sets up what it draws.
    template <typename Record, typename Fn> void Rewrite(const Record &record, Fn change)
    {
        Record r = record;
        change(r);
        common()->edits().document().setRecord(r);
    }
    Common *common() { return Common::Find(); }
    QString StoredRecord(const DiagramPtr &d) { return store->GetString("ds" + d->ID); }

    // Screen pixels (y up) of a world point.
    QPointF Screen(QPointF world) { return engine.camera().WorldToScreenPoint(world); }
    void Tap(QPointF screen)
    {
        engine.input().MouseDown(0, screen);
        engine.Step();
        engine.input().MouseUp(0, screen);
        engine.Step();
    }
};

} // namespace relmap
