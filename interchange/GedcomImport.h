#pragma once

#include "interchange/GedcomDocument.h"
#include "interchange/GedcomReader.h"
#include "model/Diagram.h"
#include "model/MyDiagram.h"
#include "storage/SaveDiagramHelper.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace relmap::gedcom {

// The memo lines an import writes, each with "%1" for its value; Localized() takes them from the
// app's texts.
struct MemoLabels
{
    QString born = QStringLiteral("Born: %1");
    QString died = QStringLiteral("Died: %1");
    QString alsoMarried = QStringLiteral("Also married to: %1");

    static MemoLabels Localized();
};

// A tree refused because its record would pass the store's limit: its persons, and about how many
// persons like these one diagram holds.
struct StoreRefusal
{
    qint64 persons = 0;
    qint64 fitting = 0;
};

struct ImportOptions
{
    // Where OBJE FILE pictures are looked for; "" reads no pictures.
    QString pictureFolder;
    // The new diagram's title.
    QString title;
    MemoLabels labels;
    // The store's limit for one record, in bytes; a tree whose record would pass it is refused.
    qint64 recordLimitBytes = SaveDiagramHelper::RecordLimitBytes();
    // Set, when given, as the tree is refused for the store's limit.
    StoreRefusal *refusal = nullptr;
    // Told how far the import got; the reading before it has its own share (readShare).
    Progress progress;
    double readShare = 0;
};

struct ImportResult
{
    MyDiagram diagram;
    // One line per record, link or picture left out, naming its line.
    QStringList skipped;
};

// A new family-tree diagram from a read file: each INDI a person in file order, FAM links as father,
// mother and spouse links, ASSO/RELA as relations, laid out by LayOutFamilyTree (or at the positions
// a file of our own records), on a canvas grown to hold it. None with an error when the file holds
// no person.
std::optional<ImportResult> ImportDocument(const Document &document, const ImportOptions &options,
                                           QString *error);

// Reads and imports a file; pictures are looked for in its folder and the title is its base name.
// The diagram entry's text is the new diagram text.
struct FileImport
{
    Diagram entry;
    QStringList skipped;
};
// Progress, when given, hears of the reading, the import and the writing of the diagram text.
std::optional<FileImport> ImportFile(const QString &path, const MemoLabels &labels, QString *error,
                                     const Progress &progress = {});
// The same for a file's bytes already read.
std::optional<FileImport> ImportBytes(const QByteArray &bytes, const QString &path, const MemoLabels &labels,
                                      QString *error, const Progress &progress = {},
                                      StoreRefusal *refusal = nullptr);

} // namespace relmap::gedcom
