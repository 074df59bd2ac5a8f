// What a tap costs on a large diagram: 2,000 world nodes of six parts each (shapes, a text, three
// hit boxes) under a panning area, with a UI canvas of buttons above them. Argument pairs: nodes, and
// whether the nodes cull their subtrees.
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/PointerDispatcher.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"

#include <benchmark/benchmark.h>

namespace relmap {
namespace {

// culled: each node vouches for its bounds, as the editor's nodes do.
void buildDiagram(int nodes, bool culled)
{
    // A canvas-wide hit box behind the nodes, so a tap on a node has two hits to order.
    GameObject *area = GameObject::Create(QStringLiteral("ObjectsArea"));
    area->AddComponent<BoxCollider2D>(QSizeF(4000, 12000));
    for (int i = 0; i < nodes; ++i) {
        GameObject *node = GameObject::Create(QStringLiteral("Node"), area);
        node->SetCullsSubtree(culled);
        node->SetTag(QStringLiteral("Person"));
        node->SetLocalPosition({-480.0 + (i % 16) * 64, 700.0 - (i / 16) * 64});
        for (int k = 0; k < 3; ++k) {
            GameObject *part = GameObject::Create(QStringLiteral("Part"), node);
            part->SetRect({60, 60});
            part->AddComponent<VectorShape>(ShapeType(k % 8), Color(0.8f, 0.8f, 1));
        }
        GameObject *label = GameObject::Create(QStringLiteral("Name"), node);
        label->SetRect({60, 20});
        label->AddComponent<Text>(QStringLiteral("人物 %1").arg(i));
        for (int k = 0; k < 3; ++k)
            node->AddComponent<BoxCollider2D>(QSizeF(60, 60 - k * 10));
    }
    GameObject *ui = GameObject::Create(QStringLiteral("UI"));
    ui->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject *b = GameObject::Create(QStringLiteral("Button"), ui);
        b->SetRect({120, 120});
        b->SetLocalPosition({-480.0 + i * 90, 860});
        b->AddComponent<VectorShape>(ShapeType::Rectangle, Color::white());
        b->AddComponent<Button>();
    }
}

// The world query a tap on the canvas makes, over a node in the middle of the screen.
void BM_OverlapPointAll(benchmark::State &state)
{
    Engine engine;
    buildDiagram(int(state.range(0)), state.range(1) != 0);
    engine.Step();
    const QPointF at(-480.0 + 7 * 64, 700.0 - 10 * 64);
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D::OverlapPointAll(at));
}
BENCHMARK(BM_OverlapPointAll)->ArgsProduct({{300, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The UI query the engine's pointer dispatch makes on each press and release.
void BM_RaycastAll(benchmark::State &state)
{
    Engine engine;
    buildDiagram(int(state.range(0)), state.range(1) != 0);
    engine.Step();
    const QPointF screen = Camera::main().WorldToScreenPoint({-480.0 + 7 * 64, 700.0 - 10 * 64});
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.pointer().RaycastAll(screen));
}
BENCHMARK(BM_RaycastAll)->ArgsProduct({{300, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap
