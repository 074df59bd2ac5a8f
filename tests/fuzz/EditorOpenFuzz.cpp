// Accepted diagram texts through the editor, headless: the screen built, the frames stepped in which
// the nodes and then every line and group frame are drawn, and the screen painted. A text that takes
// longer than the limit is a finding like a crash: whoever opens it (an import, a backup, a gallery
// entry) would find the editor frozen.
#include "editor/DiagramScene.h"
#include "engine/Engine.h"
#include "model/DiagramText.h"
#include "storage/ListCommon.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

using namespace relmap;

namespace {

// Far above what any accepted text needs here (the seeds of 1,000 to 2,000 ends take well under a
// second in a sanitizer build), far below a frozen editor.
constexpr qint64 kLimitMs = 10000;

std::shared_ptr<DiagramOpener> &opener()
{
    static std::shared_ptr<DiagramOpener> held;
    return held;
}

Engine &editor()
{
    static Engine *engine = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        fuzz::QuietQtMessages();
        static int argc = 1;
        static char name[] = "relmap-fuzz";
        static char *argv[] = {name, nullptr};
        // Kept for the whole run, as the engine: libFuzzer never returns to a place to free them.
        new QApplication(argc, argv);
        auto *e = new Engine(QSize(540, 960));
        opener() = RegisterDiagramScene(*e);
        e->RegisterScene(QStringLiteral("Empty"), [] {});
        return e;
    }();
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Engine &engine = editor();
    const QString text = fuzz::Utf8(data, size);
    MyDiagram diagram;
    QString error;
    if (!DiagramText::Read(text, &diagram, &error))
        return 0;
    QElapsedTimer clock;
    clock.start();
    ListCommon::Reset();
    auto entry = std::make_shared<Diagram>();
    entry->DiagramJson = text;
    ListCommon::_Diagrams = DiagramList{entry};
    opener()->Request({entry->ID});
    engine.LoadScene(QStringLiteral("Diagram"));
    // The nodes draw one frame after the start, lines and frames one frame after that.
    for (int i = 0; i < 4; ++i)
        engine.Step();
    const QImage frame = engine.RenderToImage();
    FUZZ_CHECK(frame.size() == QSize(540, 960), QStringLiteral("the screen did not paint"));
    const qint64 opened = clock.elapsed();
    engine.LoadScene(QStringLiteral("Empty"));
    engine.Step();
    FUZZ_CHECK(opened < kLimitMs, QStringLiteral("opening took %1 ms (limit %2 ms)").arg(opened).arg(kLimitMs));
    FUZZ_CHECK(clock.elapsed() < 2 * kLimitMs,
               QStringLiteral("leaving took %1 ms").arg(clock.elapsed() - opened));
    return 0;
}
