// The local store at a heavy user's size: 500 diagrams of 50 persons, each person with a 128-pixel
// photo and each diagram with its 256-pixel thumbnail. Measures the load at start (every record read
// and its thumbnail decoded) and the save of one diagram from the editor.
#include "model/DiagramText.h"
#include "model/JsonHelper.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/SaveDiagramHelper.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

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

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> prefs;
    DiagramList diagrams;
    qint64 bytes = 0;

    Store()
    {
        prefs = PrefsStore::Open(dir.filePath(QStringLiteral("prefs.sqlite")));
        PrefsStore::SetInstance(prefs.get());
        Analytics::SetLogFile(QString());

        std::vector<QString> photos;
        for (unsigned i = 0; i < kPhotos; ++i)
            photos.push_back(JsonHelper::PictureToBase64String(Photo(128, i)));
        std::vector<TexturePtr> thumbnails;
        for (unsigned i = 0; i < 20; ++i)
            thumbnails.push_back(Photo(256, 1000 + i));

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
        const QString file = prefs->fileName();
        bytes = QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size();
    }
};

Store &TheStore()
{
    static Store store;
    return store;
}

void BM_LoadDiagram(benchmark::State &state)
{
    Store &store = TheStore();
    for (auto _ : state) {
        DiagramList loaded;
        if (!SaveDiagramHelper::LoadDiagram(loaded) || loaded.size() != size_t(kDiagrams))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["store_MB"] = double(store.bytes) / (1024.0 * 1024.0);
    state.counters["record_KB"] = double(store.diagrams.front()->DiagramJson.toUtf8().size()) / 1024.0;
}
BENCHMARK(BM_LoadDiagram)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveOneDiagram(benchmark::State &state)
{
    Store &store = TheStore();
    DiagramPtr edited = store.diagrams[kDiagrams / 2];
    int round = 0;
    for (auto _ : state) {
        edited->Name = QStringLiteral("Edited %1").arg(++round);
        if (!SaveDiagramHelper::SaveDiagram(store.diagrams, edited->ID))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveOneDiagram)->Unit(benchmark::kMillisecond);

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
