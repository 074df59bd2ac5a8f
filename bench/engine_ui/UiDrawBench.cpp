// Drawing a diagram-sized scene with the engine's own components: 2,000 nodes in a grid, each a
// rounded shape filled with a 256 x 256 picture and a name, and a polyline to its right-hand
// neighbour, rendered into a 1080 x 1920 picture at zoom 1 (a few dozen nodes in view) and zoomed
// out until all of them are; and the layout of an auto-sized text.
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace relmap {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 50;
constexpr qreal kPitch = 260;

TexturePtr photo()
{
    QImage picture(256, 256, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 256, 256);
    g.setColorAt(0, QColor("#FFB88C"));
    g.setColorAt(1, QColor("#DE6262"));
    p.fillRect(picture.rect(), g);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(128, 100), 48, 48);
    return Texture2D::FromImage(picture);
}

void buildNodes(Engine &)
{
    const TexturePtr picture = photo();
    GameObject *root = GameObject::Create("Nodes");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const QPointF at((c - kColumns / 2.0) * kPitch, (r - kRows / 2.0) * kPitch);
            GameObject *node = GameObject::Create("Node", root);
            node->SetRect({160, 200});
            node->SetLocalPosition(at);
            auto *frame = node->AddComponent<VectorShape>(ShapeType::Rectangle, Color::white());
            frame->SetRoundness(15);
            frame->SetOutline(Color(0.3f, 0.5f, 0.9f), 6);
            GameObject *image = GameObject::Create("Image", node);
            image->SetRect({130, 130});
            image->SetLocalPosition({0, 25});
            auto *shape = image->AddComponent<VectorShape>(ShapeType::Ellipse, Color::white());
            shape->SetFillTexture(picture);
            GameObject *name = GameObject::Create("Name", node);
            name->SetRect({150, 50});
            name->SetLocalPosition({0, -70});
            auto *text = name->AddComponent<Text>(QStringLiteral("山田 %1").arg(r * kColumns + c), 30);
            text->SetAlignment(Qt::AlignCenter);
            if (c + 1 < kColumns) {
                auto *line = GameObject::Create("Line", root)->AddComponent<LineRenderer>();
                line->SetPositions({at + QPointF(80, 0), at + QPointF(kPitch - 80, 0)});
                line->SetWidth(4);
                line->SetColors(Color(0.4f, 0.4f, 0.5f), Color(0.4f, 0.4f, 0.5f));
            }
        }
}

// Making the scene and freeing it again, as opening and leaving a big diagram does.
void BuildAndFreeScene(benchmark::State &state)
{
    Engine engine;
    for (auto _ : state) {
        buildNodes(engine);
        engine.Step();
        engine.FindByPath("Nodes")->Destroy();
        engine.Step();
    }
}
BENCHMARK(BuildAndFreeScene)->Unit(benchmark::kMillisecond);

void RenderWorld(benchmark::State &state)
{
    Engine engine;
    buildNodes(engine);
    engine.Step();
    // Zoom 1 shows 1920 world units; zoomed out, the whole 13,000-unit grid.
    engine.camera().SetOrthographicSize(state.range(0) == 1 ? kRows * kPitch / 2 + 200 : 960);
    if (state.range(0) == 2)
        engine.camera().SetPosition({1e6, 0});
    engine.RenderToImage(); // fills the caches once, as the first frame on screen would
    for (auto _ : state) {
        QImage frame = engine.RenderToImage();
        benchmark::DoNotOptimize(frame.bits());
    }
    state.SetLabel(state.range(0) == 0   ? "zoom 1"
                   : state.range(0) == 1 ? "all 2,000 nodes in view"
                                         : "empty view");
}
BENCHMARK(RenderWorld)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same screens as the window paints them: a full repaint of the view, which asks the scene's
// index for what is exposed.
void RepaintView(benchmark::State &state)
{
    Engine engine;
    buildNodes(engine);
    EngineView view(engine);
    view.resize(1080, 1920);
    view.show();
    engine.Step();
    engine.camera().SetOrthographicSize(state.range(0) == 1 ? kRows * kPitch / 2 + 200 : 960);
    view.viewport()->grab();
    for (auto _ : state) {
        QPixmap frame = view.viewport()->grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
    state.SetLabel(state.range(0) == 0 ? "zoom 1" : "all 2,000 nodes in view");
}
BENCHMARK(RepaintView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void TextAutoSizeLayout(benchmark::State &state)
{
    Engine engine;
    GameObject *o = GameObject::Create("Label");
    o->SetRect({600, 200});
    auto *text = o->AddComponent<Text>();
    text->SetAutoSize(true, 10, 120);
    int i = 0;
    for (auto _ : state) {
        text->SetText(QStringLiteral("関係図のタイトル %1 Relations").arg(i++));
        benchmark::DoNotOptimize(text->usedFontSize());
    }
}
BENCHMARK(TextAutoSizeLayout)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace relmap

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
