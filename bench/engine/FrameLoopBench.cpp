// The frame loop on the reference screen: 500 rounded shapes with a name each, their components
// updated every frame, and the frame drawn either the way the window does (only what changed) or
// in full (a capture).
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <benchmark/benchmark.h>

#include <cmath>

namespace relmap {
namespace {

constexpr int kNodes = 500;

// Sways its node when asked to, so a frame has something to redraw.
class Sway : public Component
{
public:
    Sway(int index, bool moves) : m_moves(moves)
    {
        GameObject *o = gameObject();
        QPainterPath path;
        path.addRoundedRect(o->rect(), 8, 8);
        auto *shape = new QGraphicsPathItem(path, o->nodeItem());
        shape->setBrush(QColor::fromHsv(index * 7 % 360, 90, 230));
        shape->setPen(QPen(Qt::darkGray, 2));
        auto *text = new QGraphicsSimpleTextItem(o->name(), o->nodeItem());
        text->setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 12));
        text->setTransform(YUpFlip());
        text->setPos(-text->boundingRect().width() / 2, text->boundingRect().height() / 2);
    }
    void Update() override
    {
        if (!m_moves)
            return;
        m_phase += 0.1;
        gameObject()->SetLocalPosition(m_home + QPointF(10 * std::sin(m_phase), 0));
    }
    void Start() override { m_home = gameObject()->localPosition(); }

private:
    bool m_moves;
    QPointF m_home;
    double m_phase = 0;
};

void buildScene(int moving)
{
    GameObject *canvas = GameObject::Create(QStringLiteral("Canvas"));
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kNodes; ++i) {
        GameObject *o = GameObject::Create(QStringLiteral("人物\n%1").arg(i), canvas);
        o->SetRect({50, 70});
        // 20 columns by 25 rows over the reference layout.
        o->SetLocalPosition({-513 + (i % 20) * 54.0, -922 + (i / 20) * 76.8});
        o->AddComponent<Sway>(i, i < moving);
    }
}

// Update and draw as the window does: Qt repaints only the region that changed.
void BM_FrameInView(benchmark::State &state)
{
    Engine engine;
    buildScene(int(state.range(0)));
    EngineView view(engine);
    view.resize(Engine::kReferenceScreen);
    view.show();
    engine.Step();
    QApplication::processEvents();
    for (auto _ : state) {
        engine.Step();
        QApplication::processEvents(); // the view paints the changed region here
    }
    state.SetLabel(std::to_string(state.range(0)) + " moving");
}
BENCHMARK(BM_FrameInView)->Arg(0)->Arg(1)->Arg(kNodes)->Unit(benchmark::kMillisecond);

// The frame's updates alone.
void BM_FrameUpdateOnly(benchmark::State &state)
{
    Engine engine;
    buildScene(int(state.range(0)));
    engine.Step();
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_FrameUpdateOnly)->Arg(1)->Arg(kNodes)->Unit(benchmark::kMillisecond);

// A full-screen capture of the same scene.
void BM_RenderToImage(benchmark::State &state)
{
    Engine engine;
    buildScene(0);
    engine.Step();
    for (auto _ : state) {
        QImage frame = engine.RenderToImage();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RenderToImage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace relmap

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // --save-frame FILE writes the benchmarked scene as a picture, to check what is being drawn.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--save-frame") {
            relmap::Engine engine;
            relmap::buildScene(0);
            engine.Step();
            return engine.RenderToImage().save(QString::fromLocal8Bit(argv[i + 1])) ? 0 : 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
