#pragma once

#include "editor/DiagramEdits.h"
#include "model/Config.h"

#include <QString>

namespace relmap {

class Common;

// The settings a dialog edits, written into the open diagram through its edits: at once, or for a
// slider once the finger lets go (a full redraw on every step of a drag would stall it). From Begin
// to Commit they are one undo step.
class SettingsSession
{
public:
    // Takes the diagram's settings and entry as they are; false without an editor context.
    bool Begin(Common *common, const QString &name);
    void Apply();
    void ApplyOnRelease() { m_pending = true; }
    // Applies a slider's value once no finger is down; called every frame.
    void Update();
    // Applies what is pending.
    void Flush();
    // Ends the session as one step; nothing is applied after.
    void Commit();
    bool open() const { return m_common && !m_committed; }
    Common *common() const { return m_common; }

    Config config;
    DiagramEntryInfo info;

private:
    Common *m_common = nullptr;
    bool m_pending = false;
    bool m_committed = false;
};

} // namespace relmap
