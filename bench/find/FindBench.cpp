// Finding a person by a typed text and the connection between two persons, on a generated family
// tree: the work behind a keystroke in the find field and behind "Find the connection".
#include "bench/common/FamilyTreeGenerator.h"
#include "model/DiagramDocument.h"
#include "model/DiagramFind.h"
#include "model/DiagramText.h"
#include "model/PersonConnection.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <map>
#include <utility>

using namespace relmap;

namespace {

const DiagramDocument &Tree(int persons)
{
    static std::map<int, DiagramDocument> trees;
    auto it = trees.find(persons);
    if (it == trees.end()) {
        bench::FamilyTreeOptions options;
        options.persons = persons;
        DiagramDocument document;
        QString error;
        if (!document.FromText(DiagramText::Write(bench::FamilyTreeDiagram(options)), &error))
            qFatal("tree: %s", qPrintable(error));
        it = trees.emplace(persons, std::move(document)).first;
    }
    return it->second;
}

// What the field holds after each keystroke of a name that is typed in full.
const QStringList kTyped = {"m", "ma", "mar", "mari", "marie", "mari", "mar"};

// Keystroke after keystroke: only the query is folded, the records' texts were folded before.
void BM_FindKeystroke(benchmark::State &state)
{
    const DiagramDocument &document = Tree(int(state.range(0)));
    DiagramFinder finder;
    finder.Prepare(document);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits = finder.Find(document, kTyped[i++ % kTyped.size()]).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["matches_last"] = double(hits);
}
BENCHMARK(BM_FindKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opening the field folds every record's texts, so that no keystroke has to.
void BM_FindOpen(benchmark::State &state)
{
    const DiagramDocument &document = Tree(int(state.range(0)));
    for (auto _ : state) {
        DiagramFinder finder;
        finder.Prepare(document);
        benchmark::DoNotOptimize(finder);
    }
}
BENCHMARK(BM_FindOpen)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two persons at opposite ends of one family: the youngest of the last line, and the person reached
// from that line's oldest ancestor through another of the ancestor's children, always taking the
// first child, generation after generation.
std::pair<QString, QString> OppositeEnds(const DiagramDocument &document)
{
    QHash<QString, QStringList> children;
    for (const auto &row : document.persons())
        for (const QString &parent : {row.record.FatherID, row.record.MotherID})
            if (!parent.isEmpty())
                children[parent].push_back(row.record.ID);
    const Person *young = nullptr;
    for (auto it = document.persons().rbegin(); it != document.persons().rend() && !young; ++it)
        if (!it->record.FatherID.isEmpty())
            young = &it->record;
    // Up through the parent whose own parents are known, so the climb leaves by the line that
    // reaches furthest back rather than through a spouse who married in.
    auto parentOf = [&](const Person *p) -> const Person * {
        const Person *father = document.person(p->FatherID), *mother = document.person(p->MotherID);
        if (father && (document.person(father->FatherID) || document.person(father->MotherID)))
            return father;
        if (mother && (document.person(mother->FatherID) || document.person(mother->MotherID)))
            return mother;
        return father ? father : mother;
    };
    const Person *below = young, *old = young;
    while (const Person *up = parentOf(old)) {
        below = old;
        old = up;
    }
    QString far = old->ID;
    for (const QString &child : children.value(far))
        if (child != below->ID) {
            far = child;
            break;
        }
    while (children.contains(far))
        far = children.value(far).front();
    return {far, young->ID};
}

void BM_ConnectionAcrossTheTree(benchmark::State &state)
{
    const DiagramDocument &document = Tree(int(state.range(0)));
    const auto [from, to] = OppositeEnds(document);
    size_t steps = 0;
    for (auto _ : state) {
        const Connection connection = FindConnection(document, from, to);
        if (!connection.connected)
            state.SkipWithError("not connected");
        steps = connection.steps.size();
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_ConnectionAcrossTheTree)->Arg(10000)->Unit(benchmark::kMillisecond);

// Two persons nothing joins: every person is visited, then again with the groups.
void BM_ConnectionNotFound(benchmark::State &state)
{
    DiagramDocument document = Tree(int(state.range(0)));
    Person loner;
    loner.ID = QStringLiteral("loner");
    document.insert(loner, {});
    const QString from = document.persons().front().record.ID;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindConnection(document, from, loner.ID).connected);
}
BENCHMARK(BM_ConnectionNotFound)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
