// GEDCOM reading and import, the family-tree layout, and export, on generated trees.
#include "interchange/FamilyTreeLayout.h"
#include "interchange/GedcomExport.h"
#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"
#include "interchange/TreeArrange.h"
#include "tests/interchange/SyntheticTree.h"

#include <QGuiApplication>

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

} // namespace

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
