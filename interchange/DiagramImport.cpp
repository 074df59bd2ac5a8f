#include "interchange/DiagramImport.h"

#include "interchange/GedcomReader.h"
#include "model/Identifier.h"
#include "storage/DiagramFile.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QFile>

namespace relmap::DiagramImport {

std::optional<ImportedDiagram> ReadFile(const QString &path, const gedcom::MemoLabels &labels, QString *error,
                                        const gedcom::Progress &progress, Failure *failure)
{
    Failure ignored;
    Failure &why = failure ? *failure : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(path, file.errorString());
        why = Failure::Unreadable;
        return std::nullopt;
    }
    if (file.size() > DiagramFile::kMaxBytes) {
        *error = QStringLiteral("\"%1\" is too large to be a diagram").arg(path);
        why = Failure::TooLarge;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString problem;
    ImportedDiagram result;
    if (path.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive) || gedcom::GedcomReader::LooksLikeGedcom(bytes)) {
        auto imported = gedcom::ImportBytes(bytes, path, labels, &problem, progress);
        if (!imported) {
            *error = QStringLiteral("\"%1\": %2").arg(path, problem);
            why = gedcom::GedcomReader::LooksLikeGedcom(bytes) ? Failure::BadFamilyTree : Failure::NotAFamilyTree;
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
    return result;
}

std::optional<QString> AddToList(Diagram entry)
{
    if (!ListCommon::_Diagrams)
        ListCommon::_Diagrams.emplace();
    if (entry.ID.isEmpty() || ListCommon::FindDiagram(entry.ID) || SaveDiagramHelper::UnreadableIds().contains(entry.ID))
        entry.ID = NewIdentifier();
    auto shared = std::make_shared<Diagram>(std::move(entry));
    ListCommon::_Diagrams->push_back(shared);
    if (!SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, shared->ID))
        return std::nullopt;
    return shared->ID;
}

} // namespace relmap::DiagramImport
