// GEDCOM reading and import, the family-tree layout, and export, on generated trees.
#include "interchange/FamilyTreeLayout.h"
#include "interchange/GedcomExport.h"
#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"
#include "interchange/TreeArrange.h"
#include "bench/common/FamilyTreeGenerator.h"
#include "bench/common/ProcessMemory.h"
#include "tests/interchange/SyntheticTree.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace relmap;
using namespace relmap::gedcom;

namespace {

// Generates the file text once per size and keeps it. Google Benchmark may enter a benchmark
// several times while it settles the iteration count, and three benchmarks share the 10,000-person
// tree. The reference stays valid as other sizes are added, because std::map does not move its
// entries.
const QByteArray &tree(int persons)
{
    static std::map<int, QByteArray> cache;
    auto &bytes = cache[persons];
    // Indexing has just inserted an empty array for a size not seen before, so empty means not
    // generated yet.
    if (bytes.isEmpty())
        bytes = relmap::testing::SyntheticGedcom(persons);
    return bytes;
}

// Reads and imports the tree for LayOut and Export, which call it before their loops so that
// neither step counts in their times.
MyDiagram imported(int persons)
{
    QString error;
    return ImportDocument(*GedcomReader::Read(tree(persons), &error), {}, &error)->diagram;
}

// The lines of the file into records: character set, levels, continuations.
void ReadLines(benchmark::State &state)
{
    const QByteArray &bytes = tree(int(state.range(0)));
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(GedcomReader::Read(bytes, &error));
    // The size of the input in millions of bytes, not a rate.
    state.counters["MB"] = bytes.size() / 1e6;
}

// The whole import without pictures: reading, mapping, layout, the diagram text's records.
void ReadAndImport(benchmark::State &state)
{
    const QByteArray &bytes = tree(int(state.range(0)));
    QString error;
    for (auto _ : state) {
        const auto document = GedcomReader::Read(bytes, &error);
        benchmark::DoNotOptimize(ImportDocument(*document, {}, &error));
    }
}

void LayOut(benchmark::State &state)
{
    // Converted once and const, so each iteration lays out the same untouched nodes.
    const std::vector<TreeLayoutNode> nodes = TreeLayoutNodes(imported(int(state.range(0))).Persons);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayOutFamilyTree(nodes));
}

void Export(benchmark::State &state)
{
    const MyDiagram diagram = imported(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteGedcom(diagram, QStringLiteral("t"), QStringLiteral("m")));
}

// A file of the shared generator's tree as the app imports it: read, mapped, laid out, its diagram
// text written. Memory is the resident peak above what the process held before, against the file.
void ImportTree(benchmark::State &state)
{
    bench::FamilyTreeOptions options;
    options.persons = int(state.range(0));
    const QByteArray bytes = bench::FamilyTreeGedcom(options);
    double peak = 0;
    for (auto _ : state) {
        const double before = bench::MemoryMB("VmRSS:");
        bench::ResetPeakMemory();
        QString error;
        auto imported = ImportBytes(bytes, QStringLiteral("/nowhere/tree.ged"), {}, &error);
        if (!imported)
            state.SkipWithError(qPrintable(error));
        peak = std::max(peak, bench::MemoryMB("VmHWM:") - before);
    }
    state.counters["file_MB"] = bytes.size() / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["peak_per_file_byte"] = peak * 1024 * 1024 / double(bytes.size());
}

// 1,000 persons, the first one or all of them naming one 8192 x 8192 PNG (a flat picture, a few
// hundred KB of file): decoded once either way.
void PictureNamedBy(benchmark::State &state)
{
    static QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("big.png"));
    if (!QFile::exists(picture)) {
        QImage image(8192, 8192, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        for (int y = 0; y < 8192; y += 64)
            for (int x = 0; x < 8192; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, 40));
        image.save(picture);
    }
    bench::FamilyTreeOptions options;
    options.persons = 1000;
    options.pictureFile = "big.png";
    options.picturedPersons = int(state.range(0));
    const QByteArray bytes = bench::FamilyTreeGedcom(options);
    const QString path = dir.filePath(QStringLiteral("tree.ged"));
    for (auto _ : state) {
        QString error;
        if (!ImportBytes(bytes, path, {}, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["png_KB"] = QFileInfo(picture).size() / 1024.0;
}

} // namespace

BENCHMARK(ImportTree)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PictureNamedBy)->Arg(1)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndImport)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LayOut)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(Export)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
