// What picking a phone photo costs: a 12-megapixel JPEG (4000 x 3000, camera-turned a quarter) read
// for the cropper and its square middle made a 512-pixel node picture, against decoding it whole.
#include "pictures/CropGeometry.h"
#include "pictures/PictureImport.h"
#include "pictures/TextureHelper.h"
#include "tests/pictures/PictureFixtures.h"

#include <benchmark/benchmark.h>

#include <random>

namespace relmap {
namespace {

// Shading with sensor-like noise, so the JPEG is about as large as a camera's (a few MB).
const QByteArray &photo()
{
    static const QByteArray bytes = [] {
        std::mt19937 random(12);
        std::uniform_int_distribution<int> noise(-12, 12);
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int base = (x * 180 / image.width() + y * 60 / image.height()) % 200;
                line[x] = qRgb(std::clamp(base + noise(random), 0, 255), std::clamp(base / 2 + 40 + noise(random), 0, 255),
                               std::clamp(220 - base + noise(random), 0, 255));
            }
        }
        return test::WithExifOrientation(test::Encoded(image, "jpeg", 92), 6);
    }();
    return bytes;
}

TexturePtr nodePicture(const TexturePtr &upright)
{
    const QSize size(upright->width(), upright->height());
    const QRect cut = CropGeometry::CutRect(CropGeometry::Centred(QSizeF(size), {1, 1}), size, {1, 1});
    return PictureImport::ForNode(Texture2D::FromImage(upright->image().copy(cut)), 512);
}

// The import as the app runs it: decoded scaled to 1024 on its longer side, turned upright, cut, sized.
void ImportTo512(benchmark::State &state)
{
    const QByteArray &bytes = photo();
    for (auto _ : state) {
        const auto read = PictureImport::ReadBytes(bytes);
        benchmark::DoNotOptimize(nodePicture(read.picture));
    }
    state.counters["jpeg_MB"] = double(photo().size()) / 1e6;
}
BENCHMARK(ImportTo512)->Unit(benchmark::kMillisecond);

// The same with every pixel decoded first (48 MB of pixels), then shrunk.
void WholeDecodeTo512(benchmark::State &state)
{
    const QByteArray &bytes = photo();
    for (auto _ : state) {
        const TexturePtr whole = Texture2D::Decode(bytes);
        const TexturePtr upright = TextureHelper::RotateTexture(TextureHelper::AdjustResizedTexture(whole, 1024), true);
        benchmark::DoNotOptimize(nodePicture(upright));
    }
}
BENCHMARK(WholeDecodeTo512)->Unit(benchmark::kMillisecond);

// The structure check alone (the walk to the end marker that refuses a truncated file).
void ReadRefusedTruncated(benchmark::State &state)
{
    const QByteArray cut = photo().left(photo().size() - 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureImport::ReadBytes(cut));
}
BENCHMARK(ReadRefusedTruncated)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap
