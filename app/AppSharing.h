#pragma once

namespace relmap {

class AutomationRunner;

// Plugs the picture export into the editor screen, and, on a desktop with a window and no script,
// the desktop's file dialog into the app's file dialogs (a script answers them with `pick`).
void InstallSharing(bool headless, bool scripted);
// `pick FILE` answers the open file dialog with FILE (taken from the script's folder when relative);
// `pick-cancel` cancels it.
void RegisterFileDialogVerbs(AutomationRunner &runner);

} // namespace relmap
