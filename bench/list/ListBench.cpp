// The list screen with 1,000 stored diagrams (each with a 256 x 256 thumbnail): its start with and
// without reading the store, a scrolling frame as the window draws it, and the process's peak memory.
#include "bench/common/FamilyTreeGenerator.h"
#include "bench/common/QuietListServices.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "list/DiagramListViewController.h"
#include "list/ListGameController.h"
#include "list/ListImport.h"
#include "list/ListScene.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace relmap {
namespace {

constexpr int kDiagrams = 1000;

TexturePtr thumbnail(int seed)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 50, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor::fromHsv((seed * 37 + i * 60) % 360, 140, 220));
        p.drawEllipse(QPointF(40 + (seed * 13 + i * 47) % 180, 40 + (seed * 7 + i * 61) % 180), 28, 28);
    }
    p.end();
    return Texture2D::FromImage(image);
}

// One store for the whole run, made once; LIST_BENCH_STORE names a folder that keeps it between
// runs, so a run can measure memory without having made the store itself.
struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> prefs;

    Store()
    {
        const QString kept = qEnvironmentVariable("LIST_BENCH_STORE");
        const QString file = (kept.isEmpty() ? dir.path() : kept) + QStringLiteral("/prefs.sqlite");
        const bool exists = QFile::exists(file);
        prefs = PrefsStore::Open(file);
        PrefsStore::SetInstance(prefs.get());
        Analytics::SetLogFile(QString());
        if (exists)
            return;
        DiagramList entries;
        for (int i = 0; i < kDiagrams; ++i) {
            auto d = std::make_shared<Diagram>();
            d->Name = QStringLiteral("相関図 Diagram %1").arg(i);
            d->Detail = i % 3 ? QStringLiteral("Detail text of diagram %1").arg(i) : QString();
            d->Category = Category(i % 6);
            d->Image = thumbnail(i);
            entries.push_back(d);
        }
        SaveDiagramHelper::SaveDiagram(entries, QString());
        ListCommon::Reset();
    }
    static Store &instance()
    {
        static Store store;
        return store;
    }
};

int listViews()
{
    int n = 0;
    for (const auto &e : Analytics::Recorded())
        n += e.name == QLatin1String("list_view");
    return n;
}

void startList(Engine &engine)
{
    const int before = listViews();
    engine.LoadScene(QStringLiteral("List"));
    while (listViews() == before)
        engine.Step();
}

// From loading the scene to "list_view", then the first full frame drawn.
void BM_ListStart(benchmark::State &state)
{
    const bool readStore = state.range(0) != 0;
    Store::instance();
    Engine engine;
    auto services = std::make_shared<QuietListServices>();
    engine.RegisterScene(QStringLiteral("List"), [&] { BuildListScene(engine, services); });
    ListCommon::LoadDiagrams();
    for (auto _ : state) {
        if (readStore)
            ListCommon::Reset();
        Analytics::ClearRecorded();
        startList(engine);
        QImage frame = engine.RenderToImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(readStore ? "store read" : "store already read");
}
BENCHMARK(BM_ListStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A GEDCOM file of the shared generator's tree imported through the list (ListImport::Run) while
// the frame loop runs, each frame rendered whole: the longest frame of the whole import (the worker
// reads, lays out and writes the record), and the frame that takes its result (the entry listed and
// the list shown again).
void BM_ImportFrames(benchmark::State &state)
{
    QTemporaryDir dir;
    auto prefs = PrefsStore::Open(dir.path() + QStringLiteral("/prefs.sqlite"));
    PrefsStore::SetInstance(prefs.get());
    Analytics::SetLogFile(QString());
    ListCommon::Reset();
    bench::FamilyTreeOptions options;
    options.persons = int(state.range(0));
    const QString path = dir.path() + QStringLiteral("/tree.ged");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bench::FamilyTreeGedcom(options));
    }
    // The memo lines are made from the app's texts, as in the app.
    Localization::Install(SystemLanguage::English);
    Engine engine;
    auto services = std::make_shared<QuietListServices>();
    engine.RegisterScene(QStringLiteral("List"), [&] { BuildListScene(engine, services); });
    double longest = 0, last = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        startList(engine);
        QElapsedTimer all;
        all.start();
        ListImport::Run(path);
        frames = 0;
        longest = 0;
        while (ListImport::Running()) {
            QElapsedTimer t;
            t.start();
            engine.Step();
            QImage frame = engine.RenderToImage();
            benchmark::DoNotOptimize(frame.constBits());
            last = t.nsecsElapsed() / 1e6;
            longest = std::max(longest, last);
            ++frames;
        }
        total = all.nsecsElapsed() / 1e6;
    }
    state.counters["frames"] = frames;
    state.counters["longest_frame_ms"] = longest;
    state.counters["result_frame_ms"] = last;
    state.counters["import_ms"] = total;
    Localization::Uninstall();
    PrefsStore::SetInstance(nullptr);
}
BENCHMARK(BM_ImportFrames)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A frame of a finger dragging the list (24 screen pixels a frame, turning at the ends), drawn as
// the window draws: only what changed.
void BM_ListScrollFrame(benchmark::State &state)
{
    const bool draw = state.range(0) != 0;
    Store::instance();
    Engine engine;
    auto services = std::make_shared<QuietListServices>();
    engine.RegisterScene(QStringLiteral("List"), [&] { BuildListScene(engine, services); });
    EngineView view(engine);
    view.resize(Engine::kReferenceScreen);
    if (draw)
        view.show();
    startList(engine);
    QApplication::processEvents();

    DiagramListViewController *list = ListGameController::Instance()->listView();
    InputState &input = engine.input();
    QPointF at(540, 300);
    input.MouseDown(0, at);
    engine.Step();
    qreal direction = 1;
    std::vector<double> ms, paintMs;
    for (auto _ : state) {
        at.ry() += 24 * direction;
        if (at.y() > 1500 || at.y() < 200) {
            // Lift and grab again lower down, as a thumb does.
            input.MouseUp(0, at);
            engine.Step();
            at.setY(300);
            input.MouseDown(0, at);
            if (list->scroller().offset() >= list->scroller().maxOffset() - 2000)
                direction = -direction;
            if (direction < 0)
                at.setY(1400);
        }
        input.MouseMove(at);
        QElapsedTimer t;
        t.start();
        engine.Step();
        const qint64 stepped = t.nsecsElapsed();
        QApplication::processEvents();
        ms.push_back(t.nsecsElapsed() / 1e6);
        paintMs.push_back((t.nsecsElapsed() - stepped) / 1e6);
        if (ms.back() > 5)
            fprintf(stderr, "slow %.2f step %.2f\n", ms.back(), stepped / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(paintMs.begin(), paintMs.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    // What Qt's paint of the changed region took; the rest is the frame's updates.
    state.counters["paint_median_ms"] = paintMs[paintMs.size() / 2];
    state.counters["rows"] = list->rowObjectCount();
    state.SetLabel(draw ? "drawn" : "updates only");
}
BENCHMARK(BM_ListScrollFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

long long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The process's peak resident memory with the list of 1,000 shown and scrolled end to end once.
void BM_PeakMemory(benchmark::State &state)
{
    Store::instance();
    const long long beforeList = peakKiB();
    Engine engine;
    auto services = std::make_shared<QuietListServices>();
    engine.RegisterScene(QStringLiteral("List"), [&] { BuildListScene(engine, services); });
    ListCommon::Reset();
    startList(engine);
    DiagramListViewController *list = ListGameController::Instance()->listView();
    for (auto _ : state) {
        PointerEventData wheel;
        for (wheel.scrollDelta = {0, -2}; list->scroller().offset() < list->scroller().maxOffset();) {
            list->OnScroll(wheel);
            engine.Step();
            QImage frame = engine.RenderToImage();
            benchmark::DoNotOptimize(frame.constBits());
        }
        list->scroller().JumpTo(0);
    }
    state.counters["peak_MiB"] = double(peakKiB()) / 1024.0;
    state.counters["peak_before_list_MiB"] = double(beforeList) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap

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
