/*
 * Turns a file into a diagram entry and adds entries to the loaded list. ReadFile sends the bytes
 * either to the GEDCOM importer or to the diagram reader, and reports a failure as an empty result
 * with an error text and a reason. AddToList takes any entry, gives it a sketch if it has no
 * picture, settles its id, appends it and saves the list.
 */
#include "interchange/DiagramImport.h"

#include "interchange/DiagramSketch.h"
#include "interchange/GedcomReader.h"
#include "interchange/TreeArrange.h"
#include "model/DiagramText.h"
#include "model/Identifier.h"
#include "storage/DiagramFile.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QFile>

namespace relmap::DiagramImport {

std::optional<ImportedDiagram> ReadFile(const QString &path, const gedcom::MemoLabels &labels, QString *error,
                                        const gedcom::Progress &progress, Failure *failure,
                                        gedcom::StoreRefusal *refusal)
{
    Failure ignored;
    Failure &why = failure ? *failure : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        why = Failure::Unreadable;
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > DiagramFile::kMaxBytes) {
        *error = QStringLiteral("\"%1\" is too large to be a diagram").arg(path);
        why = Failure::TooLarge;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString problem;
    ImportedDiagram result;
    // Either the name or the content is enough. A .ged file with other content also comes here,
    // and if its import fails it is reported as NotAFamilyTree.
    if (path.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive) || gedcom::GedcomReader::LooksLikeGedcom(bytes)) {
        gedcom::StoreRefusal tooLarge;
        auto imported = gedcom::ImportBytes(bytes, path, labels, &problem, progress, &tooLarge);
        if (!imported) {
            *error = QStringLiteral("\"%1\": %2").arg(path, problem);
            // A person count above 0 marks a refusal by the store, so it is tested before the
            // content is blamed.
            why = tooLarge.persons > 0                             ? Failure::TooLargeToStore
                  : gedcom::GedcomReader::LooksLikeGedcom(bytes) ? Failure::BadFamilyTree
                                                                 : Failure::NotAFamilyTree;
            if (refusal)
                *refusal = tooLarge;
            return std::nullopt;
        }
        result.entry = std::move(imported->entry);
        result.skipped = std::move(imported->skipped);
        return result;
    }
    auto entry = DiagramFile::Read(bytes, &problem);
    if (!entry) {
        *error = QStringLiteral("\"%1\": %2").arg(path, problem);
        why = Failure::NotADiagram;
        return std::nullopt;
    }
    result.entry = std::move(*entry);
    // Nodes beyond the canvas's edge would be cut off in the pictures: the canvas grows to hold them.
    MyDiagram diagram;
    // Text that cannot be read here is no failure: the entry is returned with its text and picture
    // as they were.
    if (QString unread; DiagramText::Read(result.entry.DiagramJson, &diagram, &unread)) {
        if (GrowCanvasToHoldNodes(diagram))
            result.entry.DiagramJson = DiagramText::Write(diagram);
        if (!result.entry.Image)
            result.entry.Image = SketchPicture(diagram);
    }
    return result;
}

void TakeFreeId(Diagram &entry)
{
    if (!ListCommon::_Diagrams)
        ListCommon::_Diagrams.emplace();
    if (entry.ID.isEmpty() || ListCommon::FindDiagram(entry.ID) ||
        SaveDiagramHelper::UnreadableIds().contains(entry.ID))
        entry.ID = NewIdentifier();
}

std::optional<QString> AddToList(Diagram entry)
{
    // Until the editor draws it, the list shows a sketch of what came in rather than a grey box.
    if (!entry.Image) {
        MyDiagram records;
        QString unread;
        if (DiagramText::Read(entry.DiagramJson.text(), &records, &unread))
            entry.Image = SketchPicture(records);
    }
    // Must come before push_back: it creates the list when there is none, and once appended the
    // entry would find its own id taken.
    TakeFreeId(entry);
    auto shared = std::make_shared<Diagram>(std::move(entry));
    ListCommon::_Diagrams->push_back(shared);
    if (!SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, shared->ID))
        return std::nullopt;
    SaveDiagramHelper::LeaveTextInStore(*shared);
    return shared->ID;
}

} // namespace relmap::DiagramImport
