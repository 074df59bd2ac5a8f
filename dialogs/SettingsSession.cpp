/*
 * Holds a dialog's edits as local copies of the config and entry and writes both back whole: Begin
 * copies them before it opens the session, and Commit flushes a waiting value first, because
 * open() is false afterwards and Apply then writes nothing.
 */
#include "dialogs/SettingsSession.h"

#include "editor/Common.h"
#include "engine/InputState.h"

namespace relmap {

bool SettingsSession::Begin(Common *common, const QString &name)
{
    m_common = common;
    if (!m_common)
        return false;
    config = m_common->config();
    info = m_common->edits().entryInfo();
    m_common->edits().BeginSession(name);
    return true;
}

void SettingsSession::Apply()
{
    m_pending = false;
    if (open())
        m_common->edits().ChangeSettings(config, info);
}

void SettingsSession::Update()
{
    if (m_pending && !Input::GetMouseButton(0))
        Apply();
}

void SettingsSession::Flush()
{
    if (m_pending)
        Apply();
}

void SettingsSession::Commit()
{
    Flush();
    if (open())
        m_common->edits().CommitSession();
    m_committed = true;
}

} // namespace relmap
