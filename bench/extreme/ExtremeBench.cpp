// Opening one very large relation or group: from loading the editor screen to the first painted
// frame with every line and the group frame drawn. Arguments: relation (0) or group (1), number of
// ends, and how often each person is named (1: all distinct).
#include "editor/Common.h"
#include "editor/DiagramScene.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace relmap;

namespace {

QJsonObject Colour(double r, double g, double b, double a)
{
    return {{"r", r}, {"g", g}, {"b", b}, {"a", a}};
}

// Persons on a square grid round the origin; one relation (arrow heads at both ends of every line)
// or one group at the middle naming `ends` persons, each of the ends / repeat persons `repeat` times.
QString DiagramText(bool group, int ends, int repeat)
{
    const int persons = std::max(1, ends / repeat);
    const int columns = std::max(1, int(std::sqrt(double(persons))));
    QJsonArray people;
    for (int i = 0; i < persons; ++i)
        people.append(QJsonObject{{"ID", QStringLiteral("p%1").arg(i)},
                                  {"Name", QStringLiteral("Person %1").arg(i)},
                                  {"ObjectScale", 1},
                                  {"BackColor", Colour(1, 1, 1, 1)},
                                  {"ForeColor", Colour(0, 0, 0, 1)},
                                  {"x", (i % columns - columns / 2) * 180},
                                  {"y", (columns / 2 - i / columns) * 120}});
    QJsonArray named;
    for (int i = 0; i < ends; ++i)
        named.append(QStringLiteral("p%1").arg(i % persons));
    QJsonObject text{{"Persons", people}};
    if (group) {
        text["Groups"] = QJsonArray{QJsonObject{{"ID", "g0"},
                                                {"Name", "Club"},
                                                {"ObjectScale", 1},
                                                {"LineWidth", 1},
                                                {"LineColor", Colour(0, 0, 0, 1)},
                                                {"GroupBackColor", Colour(0, 0, 1, 0.3)},
                                                {"personIDs", named}}};
    } else {
        QJsonArray endList;
        for (const QJsonValue &id : named)
            endList.append(QJsonObject{{"PersonID", id}, {"ArrowType", 3}});
        text["Relations"] = QJsonArray{QJsonObject{{"ID", "r0"},
                                                   {"Name", "Club"},
                                                   {"ObjectScale", 1},
                                                   {"ArrowType", 3},
                                                   {"LineWidth", 1},
                                                   {"LineColor", Colour(0, 0, 0, 1)},
                                                   {"BackColor", Colour(1, 1, 1, 1)},
                                                   {"Persons", endList},
                                                   {"x", 0},
                                                   {"y", 0}}};
    }
    return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact));
}

int LineCount()
{
    return int(GameObject::FindGameObjectsWithTag(QStringLiteral("Line")).size());
}

void BM_OpenToFirstFrame(benchmark::State &state)
{
    const bool group = state.range(0) != 0;
    const int ends = int(state.range(1));
    const QString text = DiagramText(group, ends, int(state.range(2)));
    int lines = 0;
    double teardownMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Engine engine(QSize(1080, 1920));
        const auto opener = RegisterDiagramScene(engine);
        engine.RegisterScene(QStringLiteral("Empty"), [] {});
        ListCommon::Reset();
        auto d = std::make_shared<Diagram>();
        d->DiagramJson = text;
        ListCommon::_Diagrams = DiagramList{d};
        opener->Request({d->ID});
        QGraphicsView view;
        view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate); // as the window does
        view.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        view.setFixedSize(1080, 1920);
        view.setSceneRect(0, 0, 1080, 1920);
        engine.LoadScene(QStringLiteral("Diagram"));
        view.setScene(engine.scene());
        view.show();
        // The nodes draw one frame after the start, lines and frames one frame after that.
        for (int i = 0; i < 4; ++i) {
            engine.Step();
            QApplication::processEvents();
        }
        view.viewport()->repaint();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        lines = LineCount();
        // Leaving the screen frees it all again.
        t.restart();
        view.setScene(nullptr);
        engine.LoadScene(QStringLiteral("Empty"));
        engine.Step();
        teardownMs = t.nsecsElapsed() / 1e6;
    }
    state.counters["lines"] = lines;
    state.counters["teardown_ms"] = teardownMs;
}
BENCHMARK(BM_OpenToFirstFrame)
    ->ArgNames({"group", "ends", "repeat"})
    ->Args({0, 100, 1})
    ->Args({0, 1000, 1})
    ->Args({0, 10000, 1})
    ->Args({1, 100, 1})
    ->Args({1, 1000, 1})
    ->Args({1, 10000, 1})
    ->Args({0, 2000, 10})
    ->Args({1, 2000, 10})
    ->Args({0, 20000, 10})
    ->Args({1, 20000, 10})
    ->Args({0, 20000, 1})
    ->Args({1, 20000, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One person of the relation dragged, headless: the frame loop's time per drag frame (the relation's
// lines are all drawn again, as each end search may depend on where the dragged node is).
void BM_DragInRelation(benchmark::State &state)
{
    const int ends = int(state.range(0)), repeat = int(state.range(1));
    Engine engine(QSize(1080, 1920));
    const auto opener = RegisterDiagramScene(engine);
    ListCommon::Reset();
    auto d = std::make_shared<Diagram>();
    d->DiagramJson = DiagramText(false, ends, repeat);
    ListCommon::_Diagrams = DiagramList{d};
    opener->Request({d->ID});
    engine.LoadScene(QStringLiteral("Diagram"));
    for (int i = 0; i < 5; ++i)
        engine.Step();
    // A person just above and right of the relation node in the middle of the screen.
    const int columns = std::max(1, int(std::sqrt(double(std::max(1, ends / repeat)))));
    const int index = (columns / 2 - 2) * columns + columns / 2 + 1;
    GameObject *node = Common::Find()->GetPersonObjectByID(QStringLiteral("p%1").arg(index));
    const QPointF start = engine.camera().WorldToScreenPoint(node->position());
    engine.input().MouseDown(0, start);
    engine.Step();
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        engine.input().MouseMove(start + QPointF((i % 20) * 4, (i % 10) * 3));
        QElapsedTimer t;
        t.start();
        engine.Step();
        ms.push_back(t.nsecsElapsed() / 1e6);
        ++i;
    }
    engine.input().MouseUp(0, start);
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_DragInRelation)
    ->ArgNames({"ends", "repeat"})
    ->Args({1000, 1})
    ->Args({2000, 10})
    ->Args({20000, 10})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
