// Lines of a family tree with relations and groups: the full redraw against the line work of one
// drag frame, and the whole frame while a person is dragged.
#include "bench/common/FamilyTreeGenerator.h"
#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramScene.h"
#include "editor/EditorLineDrawer.h"
#include "editor/PersonController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Slider.h"
#include "model/DiagramText.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace relmap;

namespace {

// The first person of the grid. DiagramText wires its relations and groups round this ID, and the
// drag and edit benchmarks look it up.
const QString kTarget = QStringLiteral("p0");

// Persons on a grid, in couples with children on the row below; relations of 2 to 4 ends between
// neighbours; groups of eight. p0 is in exactly three relations and two groups.
QString DiagramText(int persons, int relations, int groups)
{
    const int columns = 40;
    auto id = [](int i) { return QStringLiteral("p%1").arg(i); };
    auto at = [&](int i) { return QPointF((i % columns) * 330.0 - 6000, 6000 - (i / columns) * 260.0); };
    QStringList items;
    for (int i = 0; i < persons; ++i) {
        QString spouse, father, mother;
        if (i % 2 == 0 && i + 1 < persons)
            spouse = id(i + 1);
        else if (i % 2 == 1)
            spouse = id(i - 1);
        if (i >= columns) {
            const int parent = (i - columns) & ~1;
            father = id(parent);
            mother = id(parent + 1);
        }
        const QPointF p = at(i);
        items
            << QStringLiteral(
                   R"({"ID":"%1","Name":"Person %2","SpouseID":"%3","FatherID":"%4","MotherID":"%5",)"
                   R"("BackColor":{"r":1,"g":1,"b":1,"a":1},"ForeColor":{"r":0,"g":0,"b":0,"a":1},"ObjectScale":1,)"
                   R"("x":%6,"y":%7})")
                   .arg(id(i), QString::number(i), spouse, father, mother)
                   .arg(p.x())
                   .arg(p.y());
    }
    QStringList rels;
    for (int r = 0; r < relations; ++r) {
        const int ends = 2 + r % 3;
        // The first three relations hold p0; the others start further along.
        const int first = r < 3 ? 0 : 2 + (r * 7) % (persons - 8);
        QStringList endItems;
        for (int e = 0; e < ends; ++e)
            endItems << QStringLiteral(R"({"PersonID":"%1","ArrowType":%2})")
                            .arg(id(first + e * 2 + (r < 3 ? r : 0) * (e > 0)))
                            .arg(e % 4);
        const QPointF p = at(first) + QPointF(160, -130);
        rels << QStringLiteral(
                    R"({"ID":"r%1","Name":"rel %1","Persons":[%2],"ArrowType":3,"LineWidth":1,"LineType":%3,)"
                    R"("LineColor":{"r":0.8,"g":0.2,"b":0.2,"a":1},"ObjectScale":1,"x":%4,"y":%5})")
                    .arg(r)
                    .arg(endItems.join(','))
                    .arg(r % 3)
                    .arg(p.x())
                    .arg(p.y());
    }
    QStringList grps;
    for (int g = 0; g < groups; ++g) {
        // Groups 0 and 1 hold p0.
        const int first = g < 2 ? 0 : 10 + g * 9;
        QStringList members;
        for (int m = 0; m < 8; ++m)
            members << QStringLiteral("\"%1\"").arg(id((first + m + g) % persons));
        if (g < 2)
            members[0] = QStringLiteral("\"p0\"");
        grps << QStringLiteral(R"({"ID":"g%1","Name":"group %1","personIDs":[%2],"LineWidth":1,)"
                               R"("GroupBackColor":{"r":0.3,"g":0.6,"b":1,"a":0.4},"ObjectScale":1})")
                    .arg(g)
                    .arg(members.join(','));
    }
    return QStringLiteral(
               R"({"Config":{"Mode":1,"CanvasSizeWidth":64,"CanvasSizeHeight":64,"TreeLineWidth":2},)"
               R"("Persons":[%1],"Relations":[%2],"Groups":[%3]})")
        .arg(items.join(','), rels.join(','), grps.join(','));
}

struct Editor
{
    Engine engine{QSize(1080, 1920)};

    Editor(int persons, int relations, int groups) : Editor(DiagramText(persons, relations, groups)) {}

    explicit Editor(const QString &text)
    {
        const auto opener = RegisterDiagramScene(engine);
        ListCommon::Reset();
        auto d = std::make_shared<Diagram>();
        d->DiagramJson = text;
        // For screenshots of the same diagram in the app (relmap-cli import FILE).
        if (qEnvironmentVariableIsSet("LINES_BENCH_DIAGRAM")) {
            QFile file(qEnvironmentVariable("LINES_BENCH_DIAGRAM"));
            if (file.open(QIODevice::WriteOnly))
                file.write(d->DiagramJson.toUtf8());
        }
        ListCommon::_Diagrams = DiagramList{d};
        opener->Request({d->ID});
        engine.LoadScene(QStringLiteral("Diagram"));
        for (int i = 0; i < 6; ++i)
            engine.Step();
    }
    Common *common() { return Common::Find(); }
};

// The editor's screen in a window of the reference size, and a frame as the window runs it.
struct Window
{
    explicit Window(Editor &e) : editor(e), view(e.engine)
    {
        view.resize(Engine::kReferenceScreen);
        view.show();
    }
    void frame()
    {
        editor.engine.Step();
        QApplication::processEvents();
    }
    Editor &editor;
    EngineView view;
};

// The share of the window each paint covers, to tell a slow paint from a large one.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget *viewport) : m_viewport(viewport) { viewport->installEventFilter(this); }
    std::vector<double> shares;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            double area = 0;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                area += double(r.width()) * r.height();
            shares.push_back(area / (double(m_viewport->width()) * m_viewport->height()));
        }
        return false;
    }

private:
    QWidget *m_viewport;
};

// Takes a copy, so the caller's samples keep their order. For an even count it returns the upper
// of the two middle values: index 150 of 300. The list must not be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double FullRedrawMs(Editor &editor, int times)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        editor.common()->RedrowLines();
        ms.push_back(t.nsecsElapsed() / 1e6);
        editor.engine.Step(); // frees the old lines
        QApplication::processEvents();
    }
    return Median(ms);
}

// The redraw itself, and the frame after it with the events the window's loop then handles: what
// the redraw left to the engine and Qt (old lines freed, new items polished) the user waits for too.
// With a third argument 1 the zoom the lines are drawn at changes before each redraw, so that no
// line comes out as it was and every end is searched again.
void BM_FullRedraw(benchmark::State &state)
{
    Editor editor(int(state.range(0)), int(state.range(1)), 20);
    QApplication::processEvents();
    std::vector<double> redraw, next;
    int i = 0;
    for (auto _ : state) {
        if (state.range(2))
            editor.common()->config().DisplayScale = ++i % 2 ? 0.95f : 1.0f;
        QElapsedTimer t;
        t.start();
        editor.common()->RedrowLines();
        redraw.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(redraw.back() / 1e3);
        t.restart();
        editor.engine.Step();
        QApplication::processEvents();
        next.push_back(t.nsecsElapsed() / 1e6);
    }
    state.counters["lines"] = double(GameObject::FindGameObjectsWithTag(QStringLiteral("Line")).size());
    state.counters["median_ms"] = Median(redraw);
    state.counters["next_frame_ms"] = Median(next);
    state.counters["next_frame_worst_ms"] = *std::max_element(next.begin(), next.end());
}
BENCHMARK(BM_FullRedraw)
    ->Args({300, 200, 0})
    ->Args({2000, 1000, 0})
    ->Args({2000, 1000, 1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// What a drag frame asks of the lines: the person moved, then its lines and the group frames.
void BM_DragLines(benchmark::State &state)
{
    Editor editor(int(state.range(0)), int(state.range(1)), 20);
    Common *common = editor.common();
    GameObject *node = common->GetPersonObjectByID(kTarget);
    const QPointF home = node->position();
    // Measured before the drag starts, while the person is still at home.
    const double full = FullRedrawMs(editor, 3);
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        // Offsets are taken from home, not from the last position, so the person sweeps a bounded
        // path: frame 35 is at (140, 15). The move itself is outside the timer.
        node->SetPosition(home + QPointF((i % 60) * 4, (i % 30) * 3));
        QElapsedTimer t;
        t.start();
        common->RefreshLines(node, true);
        const double elapsed = t.nsecsElapsed() / 1e6;
        // SetIterationTime wants seconds, while the samples are kept in milliseconds.
        state.SetIterationTime(elapsed / 1e3);
        ms.push_back(elapsed);
        editor.engine.Step();
        ++i;
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["full_ms"] = full;
    auto *drawer = dynamic_cast<EditorLineDrawer *>(common->lineDrawer());
    state.counters["node_rescans"] = drawer->rebuilds();
    state.counters["line_rescans"] = drawer->lineIndex()->rescans();
    // The share of a full redraw that a drag frame costs: 2 ms against 40 ms gives 0.05.
    state.counters["ratio"] = Median(ms) / full;
}
BENCHMARK(BM_DragLines)
    ->Args({300, 200})
    ->Args({2000, 1000})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The whole frame (every node's update and the lines) while the finger drags the person; with the
// third argument 1 also painted by the window's own view (1080 x 1920, only what changed). The fourth
// is the number of groups, the fifth the zoom in tenths (2 shows the whole default canvas and more).
void BM_DragFrame(benchmark::State &state)
{
    Editor editor(int(state.range(0)), int(state.range(1)), int(state.range(3)));
    std::unique_ptr<EngineView> view;
    std::unique_ptr<PaintedArea> painted;
    if (state.range(2)) {
        view = std::make_unique<EngineView>(editor.engine);
        view->resize(Engine::kReferenceScreen);
        view->show();
    }
    std::vector<double> paintMs;
    auto frame = [&] {
        editor.engine.Step();
        if (view) {
            QElapsedTimer p;
            p.start();
            QApplication::processEvents();
            paintMs.push_back(p.nsecsElapsed() / 1e6);
        }
    };
    Common *common = editor.common();
    GameObject *node = common->GetPersonObjectByID(kTarget);
    node->GetComponent<PersonController>()->isSelected = true;
    auto *background =
        GameObject::FindWithTag(QStringLiteral("Background"))->GetComponent<BackgroundController>();
    const double zoom = state.range(4) / 10.0;
    if (zoom != 1) {
        common->config().DisplayScale = float(zoom);
        background->UpdateBackground();
    }
    // The canvas panned so the dragged person and its neighbours are on screen; zoomed out, the person
    // (the diagram's top left corner) near the screen's, so the diagram fills the screen.
    const QPointF corner = zoom < 1 ? QPointF(-400, 600) : QPointF();
    background->UpdateBackgroundPosition(corner - node->localPosition() * zoom);
    for (int k = 0; k < 6; ++k)
        frame();
    if (view)
        painted = std::make_unique<PaintedArea>(view->viewport());
    const QPointF start = editor.engine.camera().WorldToScreenPoint(node->position());
    editor.engine.input().MouseDown(0, start);
    // The press: the tap selects the person and brings it to front, a frame the user waits for too.
    QElapsedTimer pressed;
    pressed.start();
    frame();
    state.counters["press_ms"] = pressed.nsecsElapsed() / 1e6;
    std::vector<double> ms;
    paintMs.clear();
    int i = 0;
    for (auto _ : state) {
        editor.engine.input().MouseMove(start + QPointF((i % 60) * 4, (i % 30) * 3 + 1));
        QElapsedTimer t;
        t.start();
        frame();
        const double elapsed = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        ms.push_back(elapsed);
        ++i;
    }
    editor.engine.input().MouseUp(0, start);
    if (view) {
        QElapsedTimer q;
        q.start();
        for (int k = 0; k < 20; ++k)
            benchmark::DoNotOptimize(editor.engine.scene()->items(QPointF(540 + k, 960)));
        state.counters["itemsAt_ms"] = q.nsecsElapsed() / 1e6 / 20;
    }
    if (view && qEnvironmentVariableIsSet("LINES_BENCH_SHOT"))
        // What the window shows after the drag's repaints of what changed, not a whole repaint.
        view->screen()->grabWindow(view->winId()).save(qEnvironmentVariable("LINES_BENCH_SHOT"));
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["lines"] = double(GameObject::FindGameObjectsWithTag(QStringLiteral("Line")).size());
    if (painted && !painted->shares.empty())
        state.counters["painted_share"] = Median(painted->shares);
    if (!paintMs.empty())
        state.counters["paint_median_ms"] = Median(paintMs);
}
BENCHMARK(BM_DragFrame)
    ->Args({300, 200, 0, 20, 10})
    ->Args({2000, 1000, 0, 20, 10})
    ->Args({300, 200, 1, 20, 10})
    ->Args({2000, 1000, 1, 50, 10})
    ->Args({2000, 1000, 1, 50, 2})
    // About 5,000 relation lines (relations of two to four ends) besides the family lines.
    ->Args({5000, 1667, 1, 50, 10})
    ->Args({5000, 1667, 1, 50, 2})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// A frame of the whole screen moving: the canvas panned by a finger (fourth argument 0) or zoomed a
// step in and out again, painted by the window's own view. The third argument is the zoom in tenths
// (2 is the smallest on the 0.1 ladder); a zoom step goes to a tenth more and back, and its first
// frame does the work: the engine's step (`step_ms`) and the window's paint (to `zoom_frame_ms`).
// Fourth argument: 1 sets the zoom directly (as the 1:1 button does: made at once), 2 moves the zoom
// slider with two fingers held on the screen, as a pinch makes its steps, 3 turns the wheel. The
// fifth argument 0 turns off the zoom preview (each step made at once), for a before and after in
// one run. After a 2 or 3, one more step is made and the hand rests: `settle_ms` is the frames until
// the zoom is made and its lines drawn.
void BM_ViewFrame(benchmark::State &state)
{
    BackgroundController::_previewsZoom = state.range(4) != 0;
    Editor editor(int(state.range(0)), int(state.range(1)), 50);
    Window window(editor);
    EngineView &view = window.view;
    auto frame = [&] { window.frame(); };
    Common *common = editor.common();
    auto *background =
        GameObject::FindWithTag(QStringLiteral("Background"))->GetComponent<BackgroundController>();
    const double zoom = state.range(2) / 10.0;
    auto zoomTo = [&](double z) {
        common->config().DisplayScale = float(z);
        background->UpdateBackground();
    };
    zoomTo(zoom);
    // The diagram's top left corner near the screen's, so the diagram fills the screen.
    const QPointF corner = QPointF(-400, 600) - common->GetPersonObjectByID(kTarget)->localPosition() * zoom;
    background->UpdateBackgroundPosition(corner);
    for (int k = 0; k < 6; ++k)
        frame();
    const int mode = int(state.range(3));
    const bool zooms = mode != 0;
    const bool held = mode == 2, wheel = mode == 3;
    Slider *slider = nullptr;
    const QPointF fingers[] = {{20, 300}, {60, 300}};
    if (held) {
        slider = GameObject::FindWithTag(QStringLiteral("MainMenu"))
                     ->Find(QStringLiteral("ScaleSlider"))
                     ->GetComponent<Slider>();
        for (int f : {0, 1})
            editor.engine.input().TouchDown(f, fingers[f]);
        frame();
    }
    auto step = [&](int i) {
        const double to = i % 2 ? zoom : zoom + 0.1;
        if (held)
            slider->SetValue(std::round(to * 10));
        else if (wheel)
            editor.engine.input().Scroll({0, i % 2 ? -1.0 : 1.0});
        else
            zoomTo(to);
    };
    std::vector<double> ms, zoomMs, stepMs;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (zooms) {
            step(i);
            // The engine's step (the lines redrawn at the new zoom), then the window's paint.
            editor.engine.Step();
            stepMs.push_back(t.nsecsElapsed() / 1e6);
            QApplication::processEvents();
            zoomMs.push_back(t.nsecsElapsed() / 1e6);
            // The frame after: a finger or the wheel gives a step every other frame at most.
            frame();
        } else {
            background->UpdateBackgroundPosition(corner + QPointF((i % 40) * 5, (i % 20) * 4));
            frame();
        }
        const double elapsed = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        ms.push_back(elapsed);
        ++i;
    }
    if (held || wheel) {
        // One more step, then the hand rests: the frames until the zoom is made and its lines drawn.
        step(0);
        frame();
        // What the window shows while the hand is still at work.
        if (qEnvironmentVariableIsSet("LINES_BENCH_PREVIEW_SHOT"))
            view.screen()->grabWindow(view.winId()).save(qEnvironmentVariable("LINES_BENCH_PREVIEW_SHOT"));
        if (held)
            for (int f : {0, 1})
                editor.engine.input().TouchUp(f, fingers[f]);
        QElapsedTimer t;
        t.start();
        int k = 0;
        auto timedFrame = [&](const char *name) {
            QElapsedTimer f;
            f.start();
            editor.engine.Step();
            const double stepped = f.nsecsElapsed() / 1e6;
            QApplication::processEvents();
            if (qEnvironmentVariableIsSet("LINES_BENCH_SETTLE_FRAMES"))
                fprintf(stderr, "%s step %.1f paint %.1f\n", name, stepped, f.nsecsElapsed() / 1e6 - stepped);
        };
        while (background->linesAwaitRedraw() && k++ < 30)
            timedFrame("rest");
        // The lines are drawn the frame after the zoom is made.
        timedFrame("lines");
        timedFrame("after");
        state.counters["settle_ms"] = t.nsecsElapsed() / 1e6;
        state.counters["settled"] = !background->linesAwaitRedraw();
    }
    if (qEnvironmentVariableIsSet("LINES_BENCH_SHOT"))
        view.screen()->grabWindow(view.winId()).save(qEnvironmentVariable("LINES_BENCH_SHOT"));
    // The screen drawn afresh as a capture draws it, beside what the window assembled frame by frame.
    if (qEnvironmentVariableIsSet("LINES_BENCH_RENDER"))
        editor.engine.RenderToImage().save(qEnvironmentVariable("LINES_BENCH_RENDER"));
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    // The first pan after the setup's zoom and pan (the first frame pans by nothing), or the first
    // zoom step of the gesture.
    state.counters["first_ms"] = zooms ? ms.front() : ms.at(1);
    if (zooms) {
        state.counters["step_ms"] = Median(stepMs);
        state.counters["zoom_frame_ms"] = Median(zoomMs);
    }
    BackgroundController::_previewsZoom = true;
}
BENCHMARK(BM_ViewFrame)
    ->ArgsProduct({{2000}, {1000}, {2, 5, 10}, {0, 1}, {1}})
    ->ArgsProduct({{5000}, {1667}, {2}, {0, 1}, {1}})
    ->ArgsProduct({{2000}, {1000}, {2, 5, 10}, {2, 3}, {0, 1}})
    ->ArgsProduct({{5000}, {1667}, {2}, {2, 3}, {0, 1}})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The first pan of the canvas after the editor opened (second argument 0) or after a zoom (1, the 1:1
// button's direct zoom from 0.5 and six frames), then the pans after it: a finger moving 5 pixels a
// frame, painted by the window's view. LINES_BENCH_PAN_AT=X,Y first puts the canvas there (world units).
void BM_FirstPan(benchmark::State &state)
{
    Editor editor(int(state.range(0)), int(state.range(0)) / 2, 50);
    Window window(editor);
    auto *background =
        GameObject::FindWithTag(QStringLiteral("Background"))->GetComponent<BackgroundController>();
    for (int k = 0; k < 6; ++k)
        window.frame();
    if (state.range(1)) {
        editor.common()->config().DisplayScale = 0.5f;
        background->UpdateBackground();
        for (int k = 0; k < 6; ++k)
            window.frame();
        background->NeutralCanvas();
        for (int k = 0; k < 6; ++k)
            window.frame();
    }
    if (qEnvironmentVariableIsSet("LINES_BENCH_PAN_AT")) {
        const QStringList xy = qEnvironmentVariable("LINES_BENCH_PAN_AT").split(',');
        background->UpdateBackgroundPosition({xy[0].toDouble(), xy[1].toDouble()});
        for (int k = 0; k < 6; ++k)
            window.frame();
    }
    const QPointF at = GameObject::FindWithTag(QStringLiteral("ObjectsArea"))->position();
    std::vector<double> ms;
    int i = 1;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        background->UpdateBackgroundPosition(at + QPointF(5 * i, 0));
        window.frame();
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
        ++i;
    }
    state.counters["first_ms"] = ms.front();
    state.counters["median_ms"] = Median(ms);
    state.counters["scrolled"] = !editor.engine.viewShift().isNull();
}
BENCHMARK(BM_FirstPan)
    ->ArgsProduct({{2000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// A generated family tree (about fifteen generations, laid out as an import lays it out) fitted whole
// in the window with the Fit button, then panned a few pixels a frame (second argument 0) or zoomed a
// rung in and out again by the wheel (1, shown scaled until it rests; the rest is `settle_ms`).
void BM_FitFrame(benchmark::State &state)
{
    bench::FamilyTreeOptions options;
    options.persons = int(state.range(0));
    Editor editor(DiagramText::Write(bench::FamilyTreeDiagram(options)));
    Window window(editor);
    EngineView &view = window.view;
    auto frame = [&] { window.frame(); };
    auto *background =
        GameObject::FindWithTag(QStringLiteral("Background"))->GetComponent<BackgroundController>();
    background->FitCanvas();
    for (int k = 0; k < 6; ++k)
        frame();
    // What finding the lowest zoom costs (every node's bounds read), done now and then while idle.
    {
        QElapsedTimer t;
        t.start();
        background->RefreshLadder();
        state.counters["ladder_ms"] = t.nsecsElapsed() / 1e6;
    }
    const QPointF at = GameObject::FindWithTag(QStringLiteral("ObjectsArea"))->position();
    const bool zooms = state.range(1) != 0;
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (zooms)
            editor.engine.input().Scroll({0, i % 2 ? -1.0 : 1.0});
        else
            background->UpdateBackgroundPosition(at + QPointF((i % 40) * 5, (i % 20) * 4));
        frame();
        const double elapsed = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        ms.push_back(elapsed);
        frame(); // a step every other frame at most
        ++i;
    }
    if (zooms) {
        QElapsedTimer t;
        t.start();
        int k = 0;
        while (background->linesAwaitRedraw() && k++ < 30)
            frame();
        frame();
        state.counters["settle_ms"] = t.nsecsElapsed() / 1e6;
    }
    if (qEnvironmentVariableIsSet("LINES_BENCH_SHOT"))
        view.screen()->grabWindow(view.winId()).save(qEnvironmentVariable("LINES_BENCH_SHOT"));
    state.counters["zoom"] = Common::Find()->config().DisplayScale;
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
}
BENCHMARK(BM_FitFrame)
    ->ArgsProduct({{2000, 5000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// One edit on a large diagram: a person's name changed, undone and redone. The operation itself, then
// the frame three frames later that redraws what it touched (the node has been laid out by then).
void BM_EditStep(benchmark::State &state)
{
    Editor editor(2000, 1000, 50);
    Common *common = editor.common();
    DiagramEdits &edits = common->edits();
    std::vector<double> work, redraw, idle;
    // Frames with nothing edited, as a baseline for the redraw frames.
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        editor.engine.Step();
        idle.push_back(t.nsecsElapsed() / 1e6);
    }
    int n = 0;
    // Adds one sample to work and one to redraw. The two steps between them are not timed.
    auto timed = [&](const std::function<void()> &op) {
        QElapsedTimer t;
        t.start();
        op();
        work.push_back(t.nsecsElapsed() / 1e6);
        editor.engine.Step();
        editor.engine.Step();
        t.restart();
        editor.engine.Step();
        redraw.push_back(t.nsecsElapsed() / 1e6);
    };
    for (auto _ : state) {
        // A copy of the current record. Each pass ends with Redo, so it still has the last name,
        // and the counter makes sure the new one differs.
        Person p = std::get<Person>(*edits.recordOf(NodeKind::Person, kTarget));
        p.Name = QStringLiteral("Renamed %1").arg(++n);
        timed([&] { edits.ChangeRecord(p); });
        timed([&] { edits.Undo(); });
        timed([&] { edits.Redo(); });
        // The last entry is the Redo, so that is the time reported per iteration. The counters
        // below pool all three operations, 60 samples over 20 iterations.
        state.SetIterationTime(work.back() / 1e3);
    }
    // Sorted only after the loop, which reads the newest sample from the end. From here on the
    // last entry is the slowest.
    std::sort(work.begin(), work.end());
    std::sort(redraw.begin(), redraw.end());
    state.counters["op_median_ms"] = Median(work);
    state.counters["op_worst_ms"] = work.back();
    state.counters["redraw_frame_median_ms"] = Median(redraw);
    state.counters["redraw_frame_worst_ms"] = redraw.back();
    state.counters["idle_frame_median_ms"] = Median(idle);
}
BENCHMARK(BM_EditStep)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

// The window resized by its user with a generated family tree open (as BM_FitFrame's): a portrait
// window of one shape, then another, each giving the screen its shape (EngineView follows the window).
// Timed from the resize to the end of the next frame drawn, which is drawn in the new layout.
void BM_ResizeFrame(benchmark::State &state)
{
    bench::FamilyTreeOptions options;
    options.persons = int(state.range(0));
    Editor editor(DiagramText::Write(bench::FamilyTreeDiagram(options)));
    Window window(editor);
    window.view.SetScreenFollowsWindow(true);
    for (int k = 0; k < 6; ++k)
        window.frame();
    const QSize shapes[] = {{1080, 1440}, {1080, 1920}};
    std::vector<double> ms, stepMs;
    int i = 0;
    for (auto _ : state) {
        const QSize shape = shapes[i++ % 2];
        QElapsedTimer t;
        t.start();
        window.view.resize(shape);
        QElapsedTimer step;
        step.start();
        editor.engine.Step();
        stepMs.push_back(step.nsecsElapsed() / 1e6);
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (editor.engine.screenSize() != shape) {
            state.SkipWithError("the screen did not take the window's shape");
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    // The frame's own work; the relayout comes with the resize event and the rest is the whole
    // window painted anew.
    std::sort(stepMs.begin(), stepMs.end());
    state.counters["step_median_ms"] = stepMs[stepMs.size() / 2];
}
BENCHMARK(BM_ResizeFrame)->Arg(2000)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
