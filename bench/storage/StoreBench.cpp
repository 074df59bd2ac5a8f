// The local store at a heavy user's size: 500 diagrams of 50 persons, each person with a 128-pixel
// photo and each diagram with its 256-pixel thumbnail. Measures the list's load at start against a
// bare read of the same rows, its peak memory, the save of one diagram from the editor, copy and
// delete of one diagram from the list, and reading one diagram's text when it is opened.
//
// RELMAP_BENCH_STORE=DIR keeps the store in DIR and reuses it in later runs, so that a run of
// --benchmark_filter=LoadDiagram alone shows the load's own peak memory.
#include "model/DiagramText.h"
#include "model/JsonHelper.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/DiagramRecordReader.h"
#include "storage/PrefsUtility.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreFileReader.h"
#include "storage/StoreKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

namespace relmap {
namespace {

constexpr int kDiagrams = 500;
constexpr int kPersons = 50;
// Distinct pictures to draw from; texts repeat across diagrams, which costs the store the same.
constexpr int kPhotos = 200;

// Smooth shading with sensor-like noise, so PNG compresses it about as well as a real photo.
TexturePtr Photo(int side, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int base = (x * 180 / side + y * 60 / side + int(seed)) % 200;
            line[x] = qRgba(std::clamp(base + noise(random), 0, 255), std::clamp(base / 2 + 40 + noise(random), 0, 255),
                            std::clamp(220 - base + noise(random), 0, 255), 255);
        }
    }
    return Texture2D::FromImage(image);
}

// Peak resident memory of the process since the last ResetPeakMemory, in MiB.
double PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void ResetPeakMemory()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Store
{
    QTemporaryDir temporary;
    QString folder;
    std::unique_ptr<PrefsStore> prefs;
    qint64 bytes = 0;
    double recordKiB = 0;

    Store()
    {
        folder = qEnvironmentVariable("RELMAP_BENCH_STORE", temporary.path());
        QDir().mkpath(folder);
        prefs = PrefsStore::Open(QDir(folder).filePath(QStringLiteral("prefs.sqlite")));
        if (!prefs)
            qFatal("cannot open the store");
        PrefsStore::SetInstance(prefs.get());
        Analytics::SetLogFile(QString());
        if (PrefsUtility::LoadList(StoreKeys::kIdList).value_or(QStringList()).size() != kDiagrams)
            Build();
        const QString file = prefs->fileName();
        bytes = QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size();
        const QStringList ids = *PrefsUtility::LoadList(StoreKeys::kIdList);
        DiagramList loaded;
        SaveDiagramHelper::LoadDiagram(loaded);
        recordKiB = double(loaded.front()->DiagramJson.toUtf8().size()) / 1024.0;
    }

    void Build()
    {
        prefs->DeleteAll();
        prefs->Save();
        std::vector<QString> photos;
        for (unsigned i = 0; i < kPhotos; ++i)
            photos.push_back(JsonHelper::PictureToBase64String(Photo(128, i)));
        std::vector<TexturePtr> thumbnails;
        for (unsigned i = 0; i < 20; ++i)
            thumbnails.push_back(Photo(256, 1000 + i));
        DiagramList diagrams;
        for (int d = 0; d < kDiagrams; ++d) {
            MyDiagram text;
            Config config;
            config.Title = QStringLiteral("Diagram %1").arg(d);
            text.Config = JsonHelper::ToMyConfig(config);
            for (int p = 0; p < kPersons; ++p) {
                Person person;
                person.init(1);
                person.Name = QStringLiteral("Person %1").arg(p);
                MyPerson record = JsonHelper::ToMyPerson(person, QPointF(p * 200, d % 7 * 150));
                record.PictureBase64 = photos[size_t(d * kPersons + p) % photos.size()];
                text.Persons.append(record);
            }
            auto entry = std::make_shared<Diagram>();
            entry->Name = config.Title;
            entry->DiagramJson = DiagramText::Write(text);
            entry->Image = thumbnails[size_t(d) % thumbnails.size()];
            diagrams.push_back(entry);
        }
        if (!SaveDiagramHelper::SaveDiagram(diagrams, QString()))
            qFatal("could not build the store");
    }
};

Store &TheStore()
{
    static Store store;
    return store;
}

DiagramList LoadedList()
{
    DiagramList loaded;
    if (!SaveDiagramHelper::LoadDiagram(loaded) || loaded.size() != size_t(kDiagrams))
        qFatal("load failed");
    return loaded;
}

// What no load can beat: every record selected from SQLite and its bytes touched, on as many
// threads and connections as the load uses, nothing parsed.
void BM_BareRead(benchmark::State &state)
{
    Store &store = TheStore();
    const QStringList ids = *PrefsUtility::LoadList(StoreKeys::kIdList);
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                            state.range(0) ? SaveDiagramHelper::kLoadThreads : 1);
    for (auto _ : state) {
        std::atomic<size_t> next = 0;
        std::atomic<uint64_t> total = 0;
        auto work = [&] {
            StoreFileReader reader(store.prefs->fileName());
            std::string buffer;
            uint64_t sum = 0;
            for (size_t i; (i = next++) < size_t(ids.size());) {
                size_t size = 0;
                reader.Read(StoreKeys::RecordKey(ids[qsizetype(i)]), &buffer, &size, DiagramRecordReader::kPadding);
                for (size_t b = 0; b < size; b += 64)
                    sum += uint8_t(buffer[b]);
            }
            total += sum;
        };
        std::vector<std::jthread> pool;
        for (size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        pool.clear();
        benchmark::DoNotOptimize(total.load());
    }
    state.counters["store_MB"] = double(store.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareRead)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadDiagram(benchmark::State &state)
{
    Store &store = TheStore();
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        state.ResumeTiming();
        DiagramList loaded = LoadedList();
        benchmark::DoNotOptimize(loaded);
        peak = std::max(peak, PeakMemoryMiB());
    }
    state.counters["store_MB"] = double(store.bytes) / (1024.0 * 1024.0);
    state.counters["record_KB"] = store.recordKiB;
    state.counters["process_peak_MiB"] = peak;
}
BENCHMARK(BM_LoadDiagram)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening a diagram from the loaded list: its text read from the store.
void BM_OpenOneText(benchmark::State &state)
{
    TheStore();
    const DiagramList loaded = LoadedList();
    size_t next = 0;
    for (auto _ : state) {
        // A copy of a text still in the store is read afresh, whichever entry it is.
        const StoredText text = loaded[next++ % loaded.size()]->DiagramJson;
        if (!text.Load())
            state.SkipWithError("text failed");
        benchmark::DoNotOptimize(text.text().size());
    }
}
BENCHMARK(BM_OpenOneText)->Unit(benchmark::kMillisecond);

void BM_SaveOneDiagram(benchmark::State &state)
{
    TheStore();
    DiagramList loaded = LoadedList();
    DiagramPtr edited = loaded[kDiagrams / 2];
    const QString text = edited->DiagramJson;
    int round = 0;
    for (auto _ : state) {
        // As the editor saves: the text written anew into the entry.
        edited->Name = QStringLiteral("Edited %1").arg(++round);
        edited->DiagramJson = text;
        if (!SaveDiagramHelper::SaveDiagram(loaded, edited->ID))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneDiagram)->Unit(benchmark::kMillisecond);

// Copy and delete as the list screen does them, on a list just loaded (no text read yet); each
// copy is deleted again, and each deleted diagram was copied first, untimed, so the store keeps its
// size.
void BM_CopyOneDiagram(benchmark::State &state)
{
    TheStore();
    DiagramList loaded = LoadedList();
    size_t next = 0;
    for (auto _ : state) {
        auto copy = std::make_shared<Diagram>(loaded[next++ % size_t(kDiagrams)]->DeepCopy());
        loaded.push_back(copy);
        if (!SaveDiagramHelper::SaveDiagram(loaded, copy->ID))
            state.SkipWithError("copy failed");
        state.PauseTiming();
        loaded.pop_back();
        SaveDiagramHelper::DeleteDiagram(loaded, copy->ID);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyOneDiagram)->Unit(benchmark::kMillisecond);

void BM_DeleteOneDiagram(benchmark::State &state)
{
    TheStore();
    DiagramList loaded = LoadedList();
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_shared<Diagram>(loaded[next++ % size_t(kDiagrams)]->DeepCopy());
        loaded.push_back(copy);
        SaveDiagramHelper::SaveDiagram(loaded, copy->ID);
        state.ResumeTiming();
        loaded.pop_back();
        if (!SaveDiagramHelper::DeleteDiagram(loaded, copy->ID))
            state.SkipWithError("delete failed");
    }
}
BENCHMARK(BM_DeleteOneDiagram)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
