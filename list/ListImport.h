#pragma once

#include "interchange/DiagramImport.h"

#include <QString>

namespace relmap {

// Importing a file into the list screen (a GEDCOM family tree or one of our exported diagrams): the
// file is read and laid out on a worker thread while a panel at the foot of the screen shows its
// progress bar and a Cancel button ("Canvas/ImportProgress"), the screen staying live; the worker
// also stores the new diagram, and the list is shown again with it. A failure or what a GEDCOM file had that was
// left out is put to the user in the screen's message box. Cancel, leaving the screen or quitting
// stops the work and saves nothing. The Import button and a file dropped on the window both go
// through here.
class ListImport
{
public:
    // The Import button: a file dialog for GEDCOM files and our exported diagrams (answered by
    // `pick FILE` when the app runs from a script); the chosen file goes to Run.
    static void Open();
    // False when no list screen is running, it is busy (a panel open) or an import is under way, so
    // nothing was done; true once the import has started. With open the new diagram is opened in
    // the editor instead of the list being shown again (a file the app was started with).
    static bool Run(const QString &path, bool open = false);
    // Files a drop on the window offers to Run.
    static bool Accepts(const QString &path);
    // Whether an import is under way.
    static bool Running();
    // The message for a file that could not be imported, naming only the file.
    static QString FailureText(DiagramImport::Failure failure, const QString &fileName);
};

} // namespace relmap
