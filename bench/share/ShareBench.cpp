// The diagram picture of a large diagram: 300 persons with 256-pixel photos spread over a 400 x 400
// canvas (16,000 pixels high, so scaled to 4032). The export against one QGraphicsScene::render of the
// same region into one picture, each with its PNG encode, measured in the same run; its peak memory;
// the SVG and PDF of the same diagram.
#include "editor/Common.h"
#include "editor/DiagramScene.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "model/JsonHelper.h"
#include "share/DiagramExport.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

using namespace relmap;

namespace {

// The seed shifts the red and green gradients and the noise, so the persons' pictures differ from
// each other yet come out the same in each run.
QString Photo(int seed)
{
    // Photo-like pixels (shading plus noise), so the PNG encode costs what a real photo's would.
    QImage image(256, 256, QImage::Format_RGB32);
    quint32 noise = 2166136261u + seed;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A linear congruential step in unsigned arithmetic, where overflow simply wraps. The
            // low bits of such a generator repeat after short periods, so n takes the top four,
            // giving 0 to 15. Since ^ binds looser than %, n flips only the low four bits of blue,
            // which stays within 0 to 255.
            noise = noise * 1664525u + 1013904223u;
            const int n = int(noise >> 28);
            image.setPixel(x, y, qRgb((x + seed * 7) % 256, (y + seed * 13) % 256, (x + y) / 2 % 256 ^ n));
        }
    return JsonHelper::PictureToBase64String(Texture2D::FromImage(image));
}

QString DiagramText()
{
    QStringList items;
    // Persons fill 20 columns and 15 rows: i = 0 lands at (-7600, 7500) and i = 299 at column 19,
    // row 14, which is (7600, -6500). Each arg() replaces the lowest-numbered marker left, both
    // places of %1 at once, so the order of the calls must follow the numbers.
    for (int i = 0; i < 300; ++i)
        items << QStringLiteral(
                     R"({"ID":"p%1","Name":"Person %1","PictureBase64":"%2","DisplayType":3,"ImageType":%3,)"
                     R"("BackColor":{"r":1,"g":1,"b":1,"a":1},"ForeColor":{"r":0,"g":0,"b":0,"a":1},)"
                     R"("ObjectScale":1,"x":%4,"y":%5})")
                     .arg(i)
                     .arg(Photo(i))
                     .arg(i % 8)
                     .arg(-7600 + (i % 20) * 800)
                     .arg(7500 - (i / 20) * 1000);
    return QStringLiteral(R"({"Config":{"Title":"Bench","CanvasSizeWidth":400,"CanvasSizeHeight":400,)"
                          R"("IsMarginPrint":true},"Persons":[%1]})")
        .arg(items.join(','));
}

struct Editor
{
    Engine engine{QSize(1080, 1920)};

    Editor()
    {
        // The order matters: the list must hold the diagram before its ID is requested, and the
        // request is made before the scene loads.
        const auto opener = RegisterDiagramScene(engine);
        ListCommon::Reset();
        auto d = std::make_shared<Diagram>();
        d->DiagramJson = DiagramText();
        ListCommon::_Diagrams = DiagramList{d};
        opener->Request({d->ID});
        engine.LoadScene(QStringLiteral("Diagram"));
        for (int i = 0; i < 8; ++i)
            engine.Step();
    }
};

// Built on the first call and shared by the benchmarks. Each calls it ahead of its loop, so
// building the diagram is never timed; main must have created the QApplication by then.
Editor &editor()
{
    static Editor e;
    return e;
}

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

double Ms(QElapsedTimer &t)
{
    // Nanoseconds keep the fraction: 1,500,000 ns gives 1.5. The timer runs on, so the caller
    // restarts it.
    return t.nsecsElapsed() / 1e6;
}

long StatusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The field must start the line, colon included. std::stol skips the padding and stops at the
    // unit, so "VmRSS:   2048 kB" gives 2048; -1 means no such line.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// Both in each iteration, in turn, so both see the same machine load.
void BM_ExportAgainstOneRender(benchmark::State &state)
{
    editor();
    // Planned once outside the loop, so neither time includes it.
    const auto layout = DiagramExport::Plan();
    std::vector<double> exportMs, limitMs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QImage picture = DiagramExport::Render(*layout);
        benchmark::DoNotOptimize(Png(picture));
        exportMs.push_back(Ms(t));

        t.restart();
        // Opaque, as the picture is: the same PNG encode.
        QImage one(layout->size, QImage::Format_RGB32);
        one.fill(Qt::black);
        QPainter painter(&one);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        editor().engine.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(layout->size)), layout->source,
                                        Qt::IgnoreAspectRatio);
        // Painting has to end before the image is encoded.
        painter.end();
        benchmark::DoNotOptimize(Png(one));
        limitMs.push_back(Ms(t));
    }
    std::sort(exportMs.begin(), exportMs.end());
    std::sort(limitMs.begin(), limitMs.end());
    // The median of the sorted times, index 2 of 5, so one slow iteration does not move the
    // result.
    const double e = exportMs[exportMs.size() / 2], l = limitMs[limitMs.size() / 2];
    state.counters["export_ms"] = e;
    state.counters["one_render_ms"] = l;
    state.counters["ratio"] = e / l;
    state.counters["width"] = layout->size.width();
    state.counters["height"] = layout->size.height();
}
BENCHMARK(BM_ExportAgainstOneRender)->Iterations(5)->Unit(benchmark::kMillisecond);

// The peak above what the open editor holds, against twice the picture plus 100 MB.
void BM_ExportPeakMemory(benchmark::State &state)
{
    editor();
    for (auto _ : state) {
        // On Linux, writing 5 resets the peak (VmHWM) to the current resident size. The temporary
        // stream closes at the end of this statement, so the reset is done before the next line
        // reads memory.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKb("VmRSS:");
        QString error;
        const QImage picture = DiagramExport::Compose(&error);
        benchmark::DoNotOptimize(Png(picture));
        const long peak = StatusKb("VmHWM:");
        const double pictureMb = picture.sizeInBytes() / 1048576.0;
        state.counters["peak_MB"] = (peak - before) / 1024.0;
        state.counters["picture_MB"] = pictureMb;
        state.counters["budget_MB"] = 2 * pictureMb + 100;
    }
}
// One iteration only: memory the allocator keeps after a first export could raise the starting
// level of a second.
BENCHMARK(BM_ExportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Vector(benchmark::State &state)
{
    editor();
    // Argument 0 selects SVG, any other value PDF; 0 and 1 are registered below.
    const auto format = state.range(0) == 0 ? DiagramExport::Format::Svg : DiagramExport::Format::Pdf;
    const auto layout = DiagramExport::Plan();
    QTemporaryDir dir;
    const QString file = dir.filePath(format == DiagramExport::Format::Svg ? "d.svg" : "d.pdf");
    for (auto _ : state) {
        QString error;
        if (!DiagramExport::WriteVector(*layout, file, format, &error))
            state.SkipWithError(error.toStdString().c_str());
    }
    // Each iteration writes the same path, so this is the size of the last file, read while the
    // temporary folder still exists.
    state.counters["file_MB"] = QFileInfo(file).size() / 1048576.0;
}
BENCHMARK(BM_Vector)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads this when the application object is created, so it must be set first; no display is
    // then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
