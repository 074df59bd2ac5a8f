// The person list of the relation and group dialogs in the editor with many persons: opening it
// (the list built, filled and the next frame drawn as the window draws) and a frame of a finger
// scrolling it.
#include "bench/dialogs/EditorOnScreen.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogOcclusion.h"
#include "dialogs/DialogTemplates.h"
#include "dialogs/PersonListView.h"
#include "dialogs/PersonsListViewController.h"
#include "editor/Common.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace relmap;

namespace {

QString diagramText(int persons)
{
    QStringList items;
    for (int i = 0; i < persons; ++i)
        items << QStringLiteral(R"({"ID":"p%1","Name":"Person %1","ObjectScale":1,"x":%2,"y":%3})")
                     .arg(i)
                     .arg(-480 + (i % 16) * 64)
                     .arg(700 - (i / 16) * 64);
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},"Persons":[%1]})")
        .arg(items.join(u','));
}

struct Editor : bench::EditorOnScreen
{
    explicit Editor(int persons) : EditorOnScreen(diagramText(persons)) {}
    // The list as a dialog holds it, every tenth person ticked.
    // With madeUp, 2,000 made-up persons instead of the diagram's.
    PersonsListViewController *openList(GameObject **root, bool madeUp = false)
    {
        Common *common = Common::Find();
        *root = DialogLook::Layer(QStringLiteral("DialogPersonList"), DialogLook::kDialogOrder);
        GameObject *card = DialogLook::Card(QStringLiteral("Card"), *root, {1000, 1400}, {0, 80});
        PersonsListViewController *list = PersonListView::Build(card, {920, 1160}, {0, 0});
        QStringList ticked;
        for (int i = 0; i < 2000; i += 10)
            ticked << QStringLiteral("p%1").arg(i);
        if (madeUp) {
            std::vector<PersonListModel::Entry> entries;
            for (int i = 0; i < 2000; ++i)
                entries.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("Person %1").arg(i)});
            list->UpdateListView(entries, ticked);
        } else {
            list->UpdateListView(common->GetPersons(), ticked);
        }
        return list;
    }
};

// To the first frame drawn with the list; settle_ms is the slowest of the frames after it, among
// them the one that takes the picture of the canvas behind the dialog.
void BM_PersonListOpen(benchmark::State &state)
{
    Editor editor(int(state.range(0)));
    int rows = 0;
    double settle = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        GameObject *root = nullptr;
        PersonsListViewController *list = editor.openList(&root);
        editor.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        for (int i = 0; i < DialogOcclusion::kSettleFrames + 1; ++i) {
            timer.restart();
            editor.frame();
            settle = std::max(settle, double(timer.nsecsElapsed()) / 1e6);
        }
        rows = list->rowObjectCount();
        root->Destroy();
        editor.frame();
    }
    state.counters["rows"] = rows;
    state.counters["settle_ms"] = settle;
}
BENCHMARK(BM_PersonListOpen)
    ->Arg(0)
    ->Arg(200)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// A finger dragging the list 24 screen pixels a frame, lifted and put down again near the ends.
// 0: the list of 2,000 made-up persons over an empty canvas; 2000: the diagram's 2,000 persons.
void BM_PersonListScrollFrame(benchmark::State &state)
{
    Editor editor(int(state.range(0)));
    GameObject *root = nullptr;
    PersonsListViewController *list = editor.openList(&root, state.range(0) == 0);
    editor.frame();
    InputState &input = editor.engine.input();
    QPointF at(540, 520);
    input.MouseDown(0, at);
    editor.frame();
    qreal direction = 1;
    int frames = 0;
    for (auto _ : state) {
        at.ry() += 24 * direction;
        if (at.y() > 1450 || at.y() < 500) {
            input.MouseUp(0, at);
            editor.frame();
            if (++frames % 40 == 0)
                direction = -direction;
            at.setY(direction > 0 ? 520 : 1430);
            input.MouseDown(0, at);
        }
        input.MouseMove(at);
        editor.frame();
    }
    input.MouseUp(0, at);
    state.counters["rows"] = list->rowObjectCount();
}
BENCHMARK(BM_PersonListScrollFrame)->Arg(0)->Arg(2000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
