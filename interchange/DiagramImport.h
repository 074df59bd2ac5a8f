#pragma once

#include "interchange/GedcomImport.h"
#include "model/Diagram.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace relmap {

// What a user imports from a file: a GEDCOM family tree (named .ged, or beginning "0 HEAD") or one
// of our own exported diagram records or bare diagram texts. Shared by relmap-cli and the app.
struct ImportedDiagram
{
    Diagram entry;
    QStringList skipped; // what a GEDCOM file had that was left out, one line each
};

namespace DiagramImport {

// Why a file could not be imported, for a message in the user's words.
enum class Failure { Unreadable, TooLarge, NotAFamilyTree, BadFamilyTree, NotADiagram, TooLargeToStore };

// None with an error (naming the path, and the line for GEDCOM) when the file cannot be imported;
// failure, when given, gets why, and refusal how large a tree fits when it is TooLargeToStore.
// Progress, when given, is told how far a GEDCOM import got and can stop it (see gedcom::Progress).
// The entry comes with a sketch of its nodes when it has no picture of its own.
std::optional<ImportedDiagram> ReadFile(const QString &path, const gedcom::MemoLabels &labels, QString *error,
                                        const gedcom::Progress &progress = {}, Failure *failure = nullptr,
                                        gedcom::StoreRefusal *refusal = nullptr);

// Gives the entry a new id when its own is taken in the loaded diagram list (ListCommon).
void TakeFreeId(Diagram &entry);

// Appends the entry to the loaded diagram list (ListCommon) with a new id when its own is taken, and
// saves it as the editor saves; an entry without a picture gets a sketch of its nodes. Returns the id, or none when the save failed.
std::optional<QString> AddToList(Diagram entry);

} // namespace DiagramImport

} // namespace relmap
