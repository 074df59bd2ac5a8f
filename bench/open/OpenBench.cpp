// Opening a stored diagram as the user does, from the tap on its row of the list to the first frame
// painted with its nodes, lines and group frames; and saving it (the diagram text and the store write).
#include "bench/common/FamilyTreeGenerator.h"
#include "bench/common/ProcessMemory.h"
#include "bench/common/QuietListServices.h"
#include "editor/Common.h"
#include "editor/DiagramJson.h"
#include "editor/DiagramScene.h"
#include "model/DiagramText.h"
#include "editor/GameController.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "list/DiagramListViewController.h"
#include "list/ListGameController.h"
#include "list/ListScene.h"
#include "model/JsonHelper.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace relmap;

namespace {

// With OPEN_BENCH_PERF_CTL naming perf's control fifo (perf record -D -1 --control fifo:FILE), only
// the opens themselves are recorded, not the diagram's making or the list's; with OPEN_BENCH_PERF_FRAME
// as well, only that frame of each open (the tap's frame is 0).
void Profile(bool on, int frame = -1)
{
    static const int only = qEnvironmentVariableIsSet("OPEN_BENCH_PERF_FRAME")
                                ? qEnvironmentVariableIntValue("OPEN_BENCH_PERF_FRAME")
                                : -1;
    if (frame != only)
        return;
    static FILE *control = [] {
        const QByteArray path = qgetenv("OPEN_BENCH_PERF_CTL");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    if (control) {
        std::fputs(on ? "enable\n" : "disable\n", control);
        std::fflush(control);
    }
}

// A photo-like 256-pixel picture: shading and noise, so its PNG is as large as a photo's.
QString Photo(int seed)
{
    QImage image(256, 256, QImage::Format_RGB32);
    QRandomGenerator noise(quint32(seed + 1));
    for (int y = 0; y < 256; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 256; ++x) {
            const int n = int(noise.bounded(24));
            line[x] = qRgb((x + seed * 40) % 256 / 2 + 60 + n, (y + seed * 17) % 256 / 2 + 50 + n,
                           (x + y) / 4 + 70 + n);
        }
    }
    return JsonHelper::PictureToBase64String(Texture2D::FromImage(image));
}

// A family tree on a grid (couples, their children on the row below), relations of 2 to 4 ends
// between neighbours and groups of eight; every person in the detailed layout with a photo when asked.
QString DiagramText(int persons, int relations, int groups, bool photos)
{
    const int columns = 40;
    auto id = [](int i) { return QStringLiteral("p%1").arg(i); };
    auto at = [&](int i) { return QPointF((i % columns) * 330.0 - 6000, 6000 - (i / columns) * 260.0); };
    std::vector<QString> pictures;
    for (int i = 0; photos && i < 50; ++i)
        pictures.push_back(Photo(i));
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
        items << QStringLiteral(
                     R"({"ID":"%1","Name":"Person %2","Nickname":"nick %2","SpouseID":"%3","FatherID":"%4",)"
                     R"("MotherID":"%5","PictureBase64":"%6","DisplayType":%7,"ImageType":%8,)"
                     R"("BackColor":{"r":1,"g":1,"b":1,"a":1},"ForeColor":{"r":0,"g":0,"b":0,"a":1},)"
                     R"("IsFrame":true,"ObjectScale":1,"x":%9,"y":%10})")
                     .arg(id(i), QString::number(i), spouse, father, mother,
                          photos ? pictures[size_t(i) % pictures.size()] : QString())
                     .arg(photos ? 3 : i % 2)
                     .arg(i % 8)
                     .arg(p.x())
                     .arg(p.y());
    }
    QStringList rels;
    for (int r = 0; r < relations; ++r) {
        const int ends = 2 + r % 3;
        const int first = 2 + (r * 7) % std::max(1, persons - 8);
        QStringList endItems;
        for (int e = 0; e < ends; ++e)
            endItems
                << QStringLiteral(R"({"PersonID":"%1","ArrowType":%2})").arg(id(first + e * 2)).arg(e % 4);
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
        QStringList members;
        for (int m = 0; m < 8; ++m)
            members << QStringLiteral("\"%1\"").arg(id((10 + g * 9 + m) % persons));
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

// One stored diagram in a store of its own, and the app's two screens around it, in a window-sized
// view painted as the window paints.
struct App
{
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> prefs;
    Engine engine{QSize(1080, 1920)};
    std::shared_ptr<QuietListServices> services = std::make_shared<QuietListServices>();
    std::unique_ptr<EngineView> view;

    App(int persons, int relations, int groups, bool photos) : App(DiagramText(persons, relations, groups, photos)) {}
    explicit App(const QString &text)
    {
        prefs = PrefsStore::Open(dir.path() + QStringLiteral("/prefs.sqlite"));
        PrefsStore::SetInstance(prefs.get());
        Analytics::SetLogFile(QString());
        auto d = std::make_shared<Diagram>();
        d->Name = QStringLiteral("Large");
        d->DiagramJson = text;
        SaveDiagramHelper::SaveDiagram(DiagramList{d}, QString());
        if (const QString file = qEnvironmentVariable("OPEN_BENCH_EXPORT"); !file.isEmpty()) {
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(d->DiagramJson.toUtf8());
        }
        ListCommon::Reset();
        // The list hands the editor what to open through the opener both screens share.
        services->SetOpener(RegisterDiagramScene(engine));
        engine.RegisterScene(QStringLiteral("List"), [this] { BuildListScene(engine, services); });
        view = std::make_unique<EngineView>(engine);
        view->resize(Engine::kReferenceScreen);
        view->show();
    }
    ~App() { PrefsStore::SetInstance(nullptr); }

    void frame()
    {
        engine.Step();
        QApplication::processEvents();
    }

    void showList()
    {
        Analytics::ClearRecorded();
        engine.LoadScene(QStringLiteral("List"));
        const auto shown = [] {
            for (const auto &e : Analytics::Recorded())
                if (e.name == QLatin1String("list_view"))
                    return true;
            return false;
        };
        while (!shown())
            frame();
        frame();
    }

    static int lineCount() { return int(GameObject::FindGameObjectsWithTag(QStringLiteral("Line")).size()); }

    struct Opened
    {
        double ms = 0; // from the tap to the end of the first fully drawn frame's paint
        int frames = 0;
        double settledMs = 0; // until no redraw the open asked for is left to run
    };

    // Taps the first row and steps frames, each painted, until the editor has drawn its lines, then
    // until it has nothing left to draw; the milliseconds of each frame to the first full one go to
    // frameMs, the tap's first.
    Opened open(int expectedLines, std::vector<double> *frameMs = nullptr)
    {
        GameObject *row = ListGameController::Instance()->listView()->rowAt(0);
        const QRectF rect = row->Find(QStringLiteral("Button"))->screenRect().value();
        const QPointF tap(rect.center().x(), engine.screenSize().height() - rect.center().y());
        QElapsedTimer t;
        t.start();
        engine.input().MouseDown(0, tap);
        Profile(true, 0);
        frame();
        Profile(false, 0);
        if (frameMs)
            frameMs->push_back(t.nsecsElapsed() / 1e6);
        engine.input().MouseUp(0, tap);
        Opened opened;
        for (opened.frames = 1;; ++opened.frames) {
            QElapsedTimer f;
            f.start();
            Profile(true, opened.frames);
            frame();
            Profile(false, opened.frames);
            if (frameMs)
                frameMs->push_back(f.nsecsElapsed() / 1e6);
            Common *common = Common::Find();
            if (common && !common->isForceUpdate && lineCount() >= expectedLines && lineCount() > 0)
                break;
            // A tap that opens nothing must stop the run, not spin for ever.
            if (opened.frames > 3000)
                qFatal("open_bench: the diagram did not open within %d frames", opened.frames);
        }
        opened.ms = t.nsecsElapsed() / 1e6;
        for (Common *common = Common::Find(); common && (common->isForceUpdate || common->isRedrawDue());)
            frame();
        opened.settledMs = t.nsecsElapsed() / 1e6;
        return opened;
    }
};

// The lines the diagram has once everything has settled.
int SettledLines(App &app)
{
    app.showList();
    app.open(1);
    for (int i = 0; i < 30; ++i)
        app.frame();
    return App::lineCount();
}

void BM_Open(benchmark::State &state)
{
    App app(int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0);
    const int lines = SettledLines(app);
    std::vector<double> ms, settledMs, frameMs;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.showList();
        state.ResumeTiming();
        frameMs.clear();
        Profile(true);
        const App::Opened opened = app.open(lines, &frameMs);
        Profile(false);
        ms.push_back(opened.ms);
        settledMs.push_back(opened.settledMs);
        frames = opened.frames;
        state.SetIterationTime(opened.ms / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    std::sort(settledMs.begin(), settledMs.end());
    state.counters["settled_median_ms"] = settledMs[settledMs.size() / 2];
    if (qEnvironmentVariableIsSet("OPEN_BENCH_FRAMES")) {
        QStringList each;
        for (double f : frameMs)
            each << QString::number(f, 'f', 1);
        std::fprintf(stderr, "frames of the last open, in order (ms): %s\n", qPrintable(each.join(' ')));
    }
    // Where the last open's time went: the two longest frames (reading the diagram, drawing the lines).
    std::sort(frameMs.rbegin(), frameMs.rend());
    state.counters["longest_frame_ms"] = frameMs[0];
    state.counters["second_frame_ms"] = frameMs.size() > 1 ? frameMs[1] : 0;
    state.counters["frames"] = frames;
    state.counters["lines"] = lines;
    state.SetLabel(state.range(3) ? "photos" : "no photos");
}
// 1,667 relations of 2, 3 and 4 ends in turn are 5,000 relation lines.
BENCHMARK(BM_Open)
    ->Args({2000, 1000, 50, 0})
    ->Args({300, 200, 20, 1})
    ->Args({5000, 1667, 0, 0})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A GEDCOM family tree as imported (bench/common's generator: fifteen generations, remarriages),
// opened from the list: the time to the drawn frame and the memory it holds once open.
void BM_OpenImportedTree(benchmark::State &state)
{
    bench::FamilyTreeOptions options;
    options.persons = int(state.range(0));
    std::vector<double> ms;
    double rss = 0, peak = 0;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<App> app;
        app.emplace(relmap::DiagramText::Write(bench::FamilyTreeDiagram(options)));
        app->showList();
        const double before = bench::MemoryMB("VmRSS:");
        bench::ResetPeakMemory();
        state.ResumeTiming();
        const App::Opened opened = app->open(1);
        ms.push_back(opened.ms);
        state.SetIterationTime(opened.ms / 1e3);
        rss = bench::MemoryMB("VmRSS:");
        peak = bench::MemoryMB("VmHWM:");
        state.counters["list_MB"] = before;
        lines = App::lineCount();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["open_rss_MB"] = rss;
    state.counters["peak_rss_MB"] = peak;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_OpenImportedTree)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The save the editor makes (periodic, on focus loss, on quit): the diagram text from the nodes, then
// the record and the id list written to the store in one commit.
void BM_Save(benchmark::State &state)
{
    App app(int(state.range(0)), int(state.range(1)), int(state.range(2)), state.range(3) != 0);
    SettledLines(app);
    GameController *controller = GameController::Find();
    std::vector<double> ms, textMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString text, error;
        JsonHelper::ToJson(&text, &error);
        textMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        if (!controller->saveDiagram(false))
            state.SkipWithError("the save failed");
        ms.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(textMs.begin(), textMs.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    // The diagram text alone; the rest is the stored record and the write.
    state.counters["text_median_ms"] = textMs[textMs.size() / 2];
    state.SetLabel(state.range(3) ? "photos" : "no photos");
}
BENCHMARK(BM_Save)
    ->Args({2000, 1000, 50, 0})
    ->Args({300, 200, 20, 1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
