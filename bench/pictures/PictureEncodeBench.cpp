// What saving a diagram costs in picture encoding: 100 persons with 256-pixel photos and a
// 1024-pixel background, with each picture's encoded text kept versus encoded anew every save.
#include "core/Texture2D.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>

namespace relmap {
namespace {

// Smooth shading with sensor-like noise, so PNG compresses it about as well as a real photo.
TexturePtr photo(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int base = (x * 180 / width + y * 60 / height + int(seed)) % 200;
            line[x] = qRgba(std::clamp(base + noise(random), 0, 255),
                            std::clamp(base / 2 + 40 + noise(random), 0, 255),
                            std::clamp(220 - base + noise(random), 0, 255), 255);
        }
    }
    return Texture2D::FromImage(image);
}

struct DiagramPictures
{
    std::vector<TexturePtr> persons;
    TexturePtr background;

    void encodeAll() const
    {
        background->PngBase64();
        for (const TexturePtr &p : persons)
            p->PngBase64();
    }
};

const DiagramPictures &diagram()
{
    static const DiagramPictures pictures = [] {
        DiagramPictures d;
        for (unsigned i = 0; i < 100; ++i)
            d.persons.push_back(photo(256, 256, i));
        d.background = photo(1024, 768, 1000);
        return d;
    }();
    return pictures;
}

// A texture made from the same pixels has no encoded text yet: encoding it is what a save costs
// without the cache.
QString text(const TexturePtr &picture, bool cached)
{
    return cached ? picture->PngBase64() : Texture2D::FromImage(picture->image())->PngBase64();
}

void EncodePictures(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    const DiagramPictures &d = diagram();
    if (cached)
        d.encodeAll();
    for (auto _ : state) {
        qsizetype total = text(d.background, cached).size();
        for (const TexturePtr &p : d.persons)
            total += text(p, cached).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(cached ? "cached" : "re-encode");
}

// The same pictures written into a diagram-shaped JSON text, as a save does.
void DiagramText(benchmark::State &state)
{
    const bool cached = state.range(0) != 0;
    const DiagramPictures &d = diagram();
    if (cached)
        d.encodeAll();
    size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::ordered_json doc;
        doc["Config"]["Background"] = text(d.background, cached).toStdString();
        auto &persons = doc["Persons"] = nlohmann::ordered_json::array();
        for (size_t i = 0; i < d.persons.size(); ++i)
            persons.push_back({{"ID", std::to_string(i)},
                               {"Name", "Person"},
                               {"Picture", text(d.persons[i], cached).toStdString()}});
        const std::string json = doc.dump();
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.SetLabel(std::string(cached ? "cached" : "re-encode") + ", " + std::to_string(bytes / 1024) +
                   " KiB");
}

BENCHMARK(EncodePictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DiagramText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
