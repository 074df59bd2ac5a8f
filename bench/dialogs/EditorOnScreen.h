#pragma once

#include "dialogs/DialogTemplates.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "storage/ListCommon.h"

#include <QApplication>

namespace relmap::bench {

// The editor screen with the dialogs on a diagram text, shown by an offscreen view as the window
// draws; frame() steps the engine and lets the view paint.
struct EditorOnScreen
{
    Engine engine{QSize(1080, 1920)};
    EngineView view{engine};

    explicit EditorOnScreen(const QString &diagramText)
    {
        const auto opener = DialogTemplates::RegisterDiagramScene(engine);
        ListCommon::Reset();
        auto d = std::make_shared<Diagram>();
        d->DiagramJson = diagramText;
        ListCommon::_Diagrams = DiagramList{d};
        opener->Request({d->ID});
        view.resize(Engine::kReferenceScreen);
        view.show();
        engine.LoadScene(QStringLiteral("Diagram"));
        for (int i = 0; i < 5; ++i)
            frame();
    }
    void frame()
    {
        engine.Step();
        QApplication::processEvents();
    }
};

} // namespace relmap::bench
