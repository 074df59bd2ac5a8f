#pragma once

#include "interchange/DiagramImport.h"

#include <QString>

namespace relmap {

// Importing a file into the list screen (a GEDCOM family tree or one of our exported diagrams): the
// new diagram is saved and the list shown again with it; a failure or what a GEDCOM file had that
// was left out is put to the user in the screen's message box. The Import button and a file dropped
// on the window both go through here.
class ListImport
{
public:
    // The Import button: a file dialog for GEDCOM files and our exported diagrams (answered by
    // `pick FILE` when the app runs from a script); the chosen file goes to Run.
    static void Open();
    // False when no list screen is running or it is busy (a panel open), so nothing was done.
    static bool Run(const QString &path);
    // Files a drop on the window offers to Run.
    static bool Accepts(const QString &path);
    // The message for a file that could not be imported, naming only the file.
    static QString FailureText(DiagramImport::Failure failure, const QString &fileName);
};

} // namespace relmap
