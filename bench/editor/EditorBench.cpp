// The editor with many persons carrying photos: reading and writing the diagram text, and the
// frame time while one person is dragged.
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/ConnectionController.h"
#include "editor/DiagramScene.h"
#include "editor/FindController.h"
#include "editor/PersonController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "model/JsonHelper.h"
#include "platform/Localization.h"
#include "storage/ListCommon.h"
#include "tests/common/LargeDiagram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <malloc.h>

using namespace relmap;

namespace {

// Sixteen stripes of 16 pixels fill the width of 256. Seed and stripe both shift the hue: seed 2,
// stripe 3 gives 74 + 33 = 107.
QString Photo(int seed)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    QPainter p(&image);
    for (int i = 0; i < 16; ++i)
        p.fillRect(i * 16, 0, 16, 256, QColor::fromHsv((seed * 37 + i * 11) % 360, 160, 220));
    p.end();
    return JsonHelper::PictureToBase64String(Texture2D::FromImage(image));
}

// Persons stand in a grid of 16 columns, 64 units apart: person 17 is at x -416, y 636. Only 50
// different photos are used, so person 50 looks like person 0. The chained arg calls work because
// Base64 text has no percent sign that a later call could take for a place marker.
QString DiagramText(int persons)
{
    QStringList items;
    for (int i = 0; i < persons; ++i)
        items << QStringLiteral(R"({"ID":"p%1","Name":"Person %1","PictureBase64":"%2","DisplayType":%3,"ImageType":%4,)"
                                R"("BackColor":{"r":1,"g":1,"b":1,"a":1},"ForeColor":{"r":0,"g":0,"b":0,"a":1},)"
                                R"("ObjectScale":1,"x":%5,"y":%6})")
                     .arg(i)
                     .arg(Photo(i % 50))
                     .arg(i % 4)
                     .arg(i % 8)
                     .arg(-480 + (i % 16) * 64)
                     .arg(700 - (i / 16) * 64);
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64},"Persons":[%1]})").arg(items.join(','));
}

struct Editor
{
    Engine engine{QSize(1080, 1920)};
    QGraphicsView view;

    explicit Editor(const QString &text)
    {
        const auto opener = RegisterDiagramScene(engine);
        ListCommon::Reset();
        auto d = std::make_shared<Diagram>();
        d->DiagramJson = text;
        ListCommon::_Diagrams = DiagramList{d};
        opener->Request({d->ID});
        engine.LoadScene(QStringLiteral("Diagram"));
        view.setScene(engine.scene());
        view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate); // as the window does
        view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        view.setFixedSize(1080, 1920);
        view.setSceneRect(0, 0, 1080, 1920);
        view.show();
        for (int i = 0; i < 5; ++i)
            frame();
    }
    void frame()
    {
        engine.Step();
        QApplication::processEvents();
    }
};

void BM_FromJson(benchmark::State &state)
{
    const QString text = DiagramText(300);
    for (auto _ : state) {
        // Each iteration reads into a fresh, newly generated diagram, not on top of the 300
        // persons of the last one. Manual timing leaves out the cost of building this editor.
        Editor editor(JsonHelper::GenerateNewJson());
        QString error;
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(JsonHelper::FromJson(text, &error));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_FromJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ToJson(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    Editor editor(DiagramText(300));
    for (auto _ : state) {
        if (!cached) {
            // Fresh pictures carry no encoded text, so every one is encoded again.
            state.PauseTiming();
            DiagramDocument &document = Common::Find()->edits().document();
            for (size_t i = 0; i < document.persons().size(); ++i) {
                Person p = document.persons()[i].record;
                p.Picture = Texture2D::FromImage(p.Picture->image().copy());
                document.setRecord(p);
            }
            state.ResumeTiming();
        }
        QString text, error;
        benchmark::DoNotOptimize(JsonHelper::ToJson(&text, &error));
    }
}
BENCHMARK(BM_ToJson)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// What 200 undo steps of edits other than pictures hold on a 300-person diagram with photos: the
// records they keep share their pictures with the diagram.
void BM_UndoMemory(benchmark::State &state)
{
    Editor editor(DiagramText(300));
    DiagramEdits &edits = Common::Find()->edits();
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < DiagramEdits::kUndoLimit; ++i) {
            // Even steps move a person and odd steps change a record, each on the person with the
            // step's number, starting over after 300.
            const QString id = QStringLiteral("p%1").arg(i % 300);
            if (i % 2) {
                // This is a copy of the record; the diagram itself changes only when the edited
                // copy is handed to ChangeRecord.
                Person p = std::get<Person>(*edits.recordOf(NodeKind::Person, id));
                p.Name += QStringLiteral(" (edited)");
                p.BackColor = {0.5f, 0.5f, float(i % 10) / 10, 1};
                edits.ChangeRecord(p);
            } else {
                GameObject *node = edits.nodeOf(NodeKind::Person, id);
                const QPointF from = node->localPosition();
                // The node is moved first, and MoveNodes then gets both ends of the move, from and
                // to.
                node->SetLocalPosition(from + QPointF(5, 5));
                edits.MoveNodes({{NodeKind::Person, id, from, from + QPointF(5, 5)}});
            }
        }
        editor.frame();
        const size_t after = mallinfo2().uordblks;
        state.counters["steps"] = edits.stack().count();
        // Both sizes become double before the subtraction, since an unsigned difference would wrap
        // round if the heap had shrunk.
        state.counters["held_MB"] = (double(after) - double(before)) / (1024.0 * 1024.0);
    }
}
// A second iteration would start with a full undo stack and measure replaced steps, not the cost
// of filling it.
BENCHMARK(BM_UndoMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DragFrame(benchmark::State &state)
{
    Editor editor(DiagramText(int(state.range(0))));
    Common *common = Common::Find();
    GameObject *node = common->GetPersonObjectByID(QStringLiteral("p0"));
    // Input is given in screen points, so the person's world position goes through the camera
    // first.
    const QPointF start = editor.engine.camera().WorldToScreenPoint(node->position());
    editor.engine.input().MouseDown(0, start);
    // The press gets a frame of its own, so that the moves in the loop continue a drag already
    // begun.
    editor.frame();
    std::vector<double> ms, stepMs;
    int i = 0;
    for (auto _ : state) {
        // The finger sweeps up to 236 pixels across and 87 down and jumps back when a count wraps:
        // i = 45 gives 180 and 45.
        editor.engine.input().MouseMove(start + QPointF((i % 60) * 4, (i % 30) * 3));
        QElapsedTimer t;
        t.start();
        editor.engine.Step();
        // Read from the same running timer as the value below, so the step's time is part of the
        // frame's.
        stepMs.push_back(t.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        ++i;
    }
    editor.engine.input().MouseUp(0, start);
    std::sort(ms.begin(), ms.end());
    // With 300 sorted samples this is index 150, the upper of the two middle ones.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    // The frame loop's own share; the rest is Qt painting what changed.
    std::sort(stepMs.begin(), stepMs.end());
    state.counters["step_median_ms"] = stepMs[stepMs.size() / 2];
}
BENCHMARK(BM_DragFrame)->Arg(300)->Arg(2000)->Iterations(300)->Unit(benchmark::kMillisecond);

// Deleting a person who has family links, relation ends and a group, as the delete question's "yes"
// does: the time from the answer to the next drawn frame, and the worst of the frames after it, one of
// which redraws the lines the delete touched.
void BM_DeletePerson(benchmark::State &state)
{
    Editor editor(relmap::test::LargeDiagramText());
    for (int i = 0; i < 10; ++i)
        editor.frame();
    DiagramEdits &edits = Common::Find()->edits();
    std::vector<double> toFrame, after;
    int next = 900;
    for (auto _ : state) {
        const QString id = QStringLiteral("p%1").arg(next);
        next += 7;
        QElapsedTimer t;
        t.start();
        edits.RemoveNode(NodeKind::Person, id);
        editor.frame();
        toFrame.push_back(t.nsecsElapsed() / 1e6);
        double worst = 0;
        for (int f = 0; f < 5; ++f) {
            t.restart();
            editor.frame();
            worst = std::max(worst, t.nsecsElapsed() / 1e6);
        }
        after.push_back(worst);
    }
    std::sort(toFrame.begin(), toFrame.end());
    std::sort(after.begin(), after.end());
    state.counters["to_frame_median_ms"] = toFrame[toFrame.size() / 2];
    state.counters["to_frame_worst_ms"] = toFrame.back();
    state.counters["later_frame_worst_ms"] = after.back();
}
BENCHMARK(BM_DeletePerson)->Iterations(20)->Unit(benchmark::kMillisecond);

// A tree of persons without pictures, each the child of the one at half its number, on a grid.
QString TreeText(int persons)
{
    QStringList items;
    for (int i = 0; i < persons; ++i)
        items << QStringLiteral(R"({"ID":"p%1","Name":"Person %1","FatherID":"%2","ObjectScale":1,"x":%3,"y":%4})")
                     .arg(i)
                     .arg(i > 0 ? QStringLiteral("p%1").arg((i - 1) / 2) : QString())
                     .arg(-3000 + (i % 100) * 60)
                     .arg(3000 - (i / 100) * 60);
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":200,"CanvasSizeHeight":200},"Persons":[%1]})")
        .arg(items.join(','));
}

// A keystroke in the find field at 10,000 persons, to the drawn frame: the matches found and marked,
// the first selected and centred. Arg: how many persons match ("Person 12" finds 111, "Person 1"
// 1,111), typed into an empty field; 0: "Person 12" typed after "Person 1", the matches narrowed.
void BM_FindKeystrokeFrame(benchmark::State &state)
{
    Editor editor(TreeText(10000));
    auto *find = GameObject::FindWithTag(QStringLiteral("GameController"))->GetComponent<FindController>();
    find->Open();
    editor.frame();
    auto *field = GameObject::FindWithTag(QStringLiteral("FindBar"))->Find(QStringLiteral("FindField"))->GetComponent<TextInput>();
    const QString query = state.range(0) > 200 ? QStringLiteral("Person 1") : QStringLiteral("Person 12");
    const QString before = state.range(0) == 0 ? QStringLiteral("Person 1") : QString();
    std::vector<double> ms, found;
    for (auto _ : state) {
        field->SetText(before);
        editor.frame();
        QElapsedTimer t;
        t.start();
        field->SetText(query);
        found.push_back(t.nsecsElapsed() / 1e6);
        editor.frame();
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["matches"] = double(find->hits().size());
    // Before the frame: finding, marking, selecting and centring.
    std::sort(found.begin(), found.end());
    state.counters["found_median_ms"] = found[found.size() / 2];
}
BENCHMARK(BM_FindKeystrokeFrame)->Arg(111)->Arg(1111)->Arg(0)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The connection between two persons at opposite ends of a 10,000-person tree (p8191 and p9999 meet
// only at the root, thirteen generations up), to the drawn
// highlight (everything off the way dimmed).
void BM_ConnectionFrame(benchmark::State &state)
{
    Editor editor(TreeText(10000));
    auto *connection =
        GameObject::FindWithTag(QStringLiteral("GameController"))->GetComponent<ConnectionController>();
    std::vector<double> ms, found;
    for (auto _ : state) {
        connection->End();
        editor.frame();
        QElapsedTimer t;
        t.start();
        connection->Show(QStringLiteral("p8191"), QStringLiteral("p9999"));
        found.push_back(t.nsecsElapsed() / 1e6);
        editor.frame();
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["steps"] = double(connection->connection().steps.size());
    // Before the frame: the way found and everything off it dimmed.
    std::sort(found.begin(), found.end());
    state.counters["found_median_ms"] = found[found.size() / 2];
}
BENCHMARK(BM_ConnectionFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Localization::Install(SystemLanguage::English);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
