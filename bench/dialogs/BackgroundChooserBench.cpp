// The built-in background chooser: decoding one built-in picture of each kind, and the frames the
// chooser takes to load all of them with its 10 ms budget, with the worst frame's own work.
#include "dialogs/BackgroundDialogController.h"
#include "dialogs/BackgroundOtherDialogController.h"
#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/DialogTemplates.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace relmap;

namespace {

// Argument 0 measures the sheets and 1 the patterns, reported as separate results.
void BM_BuiltInPictureDecode(benchmark::State &state)
{
    const bool patterns = state.range(0) == 1;
    const QStringList &suffixes =
        patterns ? BuiltInBackgrounds::ParticleSuffixes() : BuiltInBackgrounds::SheetSuffixes();
    const QString prefix =
        patterns ? QStringLiteral("Background/BackgroundParticle") : QStringLiteral("Background/BackgroundSheet");
    int i = 0;
    for (auto _ : state) {
        // Cycles through the suffixes, wrapping at the end of the list, so the time is a mean over
        // different pictures instead of one picture's cost.
        TexturePtr picture = BuiltInBackgrounds::Load(prefix + suffixes[i++ % suffixes.size()]);
        benchmark::DoNotOptimize(picture);
    }
    state.SetLabel(patterns ? "pattern 256 x 256" : "sheet 600 x 800");
}
BENCHMARK(BM_BuiltInPictureDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChooserLoad(benchmark::State &state)
{
    Engine engine{QSize(1080, 1920)};
    const auto opener = DialogTemplates::RegisterDiagramScene(engine);
    ListCommon::Reset();
    auto d = std::make_shared<Diagram>();
    d->DiagramJson = QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64}})");
    ListCommon::_Diagrams = DiagramList{d};
    opener->Request({d->ID});
    engine.LoadScene(QStringLiteral("Diagram"));
    for (int i = 0; i < 5; ++i)
        engine.Step();
    // Opened once, outside the timed loop; each round opens and closes only the chooser on top of
    // it.
    auto *dialog = BackgroundDialogController::Of(Common::Find()->OpenBackgroundDialog());
    engine.Step();
    // Both run across all rounds: worst is the slowest single frame of the whole run, while frames
    // is a sum that is divided at the end, so 240 frames in 20 rounds report 12.
    double worst = 0, frames = 0;
    for (auto _ : state) {
        dialog->OtherImage_OnClick();
        auto *chooser =
            BackgroundOtherDialogController::Of(GameObject::FindWithTag(EditorTags::DialogBackgroundOther));
        // This first step is left out of the frame count and the worst frame, though the
        // benchmark's own time includes it.
        engine.Step(); // the chooser starts
        int n = 0;
        while (chooser->isLoading()) {
            QElapsedTimer frame;
            frame.start();
            engine.Step();
            worst = std::max(worst, frame.nsecsElapsed() / 1e6);
            ++n;
        }
        frames += n;
        chooser->Close_OnClick();
        // Gives the engine a frame after the close before the next round looks a chooser up by its
        // tag.
        engine.Step();
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_ChooserLoad)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed;
    // offscreen lets the benchmarks run without a display. The application object then has to
    // outlive the benchmark runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
