// The published copy of a diagram with a photo on every person: what publishing adds before the
// upload starts (each photo decoded, blurred and encoded again).
#include "model/DiagramDocument.h"
#include "model/PublishedCopy.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

using namespace relmap;

namespace {

// Lays the persons out in a row 10 units apart, gives each a photo of its own, and returns the
// document as text, the form PublishedText takes.
QString diagramText(int persons, int photoSide)
{
    DiagramDocument document;
    for (int i = 0; i < persons; ++i) {
        QImage photo(photoSide, photoSide, QImage::Format_RGB32);
        QPainter p(&photo);
        // Eight vertical stripes, with hues shifted per person so that no two neighbours share a
        // picture: at side 256, person 1's stripe 2 starts at x = 64, is 32 wide and has hue 37 +
        // 22 = 59.
        for (int s = 0; s < 8; ++s)
            p.fillRect(s * photoSide / 8, 0, photoSide / 8, photoSide, QColor::fromHsv((i * 37 + s * 11) % 360, 160, 220));
        p.end();
        Person person;
        person.init(1);
        person.Name = QStringLiteral("Person %1 Example").arg(i);
        person.Nickname = QStringLiteral("P%1").arg(i);
        person.Memo = QStringLiteral("memo %1").arg(i);
        person.Picture = Texture2D::FromImage(photo);
        document.insert(person, QPointF(i * 10, 0));
    }
    QString text, error;
    document.ToText(&text, &error);
    return text;
}

void BM_PublishedText(benchmark::State &state)
{
    // Built once, outside the timed loop, so drawing and encoding the source photos is not
    // measured.
    const QString text = diagramText(int(state.range(0)), int(state.range(1)));
    const PublishOptions options{state.range(2) != 0, true};
    for (auto _ : state) {
        // Fresh strings in each pass, so no pass writes into a buffer left by the one before.
        QString published, error;
        benchmark::DoNotOptimize(PublishedCopy::PublishedText(text, options, &published, &error));
    }
    state.counters["persons"] = double(state.range(0));
}
// persons, photo side, photos blurred
BENCHMARK(BM_PublishedText)->Args({100, 256, 0})->Args({100, 256, 1})->Args({1000, 256, 1})->Args({100, 512, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
