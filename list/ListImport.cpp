#include "list/ListImport.h"

#include "engine/Engine.h"
#include "interchange/DiagramImport.h"
#include "list/ListGameController.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace relmap {

bool ListImport::Accepts(const QString &path)
{
    return path.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

void ListImport::Open()
{
    if (!ListGameController::Instance() || ListGameController::_ignoreAction)
        return;
    FileDialog::Request request;
    request.mode = FileDialog::Mode::Open;
    request.title = Localization::Text(QStringLiteral("ImportTitle"));
    request.suggestedPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.filters = Localization::Text(QStringLiteral("ImportFilters"));
    FileDialog::Show(request, [](const QString &path) {
        if (!path.isEmpty())
            Run(path);
    });
}

QString ListImport::FailureText(DiagramImport::Failure failure, const QString &fileName)
{
    // The reader's own words name lines and byte values; the user needs what the file is not.
    const char *key = "ErrorImportUnreadable";
    switch (failure) {
    case DiagramImport::Failure::Unreadable:
        key = "ErrorImportUnreadable";
        break;
    case DiagramImport::Failure::TooLarge:
        key = "ErrorImportTooLarge";
        break;
    case DiagramImport::Failure::NotAFamilyTree:
        key = "ErrorImportNotFamilyTree";
        break;
    case DiagramImport::Failure::BadFamilyTree:
        key = "ErrorImportBadFamilyTree";
        break;
    case DiagramImport::Failure::NotADiagram:
        key = "ErrorImportNotDiagram";
        break;
    }
    return Localization::Text(QString::fromLatin1(key)).arg(fileName);
}

bool ListImport::Run(const QString &path)
{
    ListGameController *controller = ListGameController::Instance();
    if (!controller || ListGameController::_ignoreAction)
        return false;
    ListScreenServices &services = controller->services();
    const QString ok = QStringLiteral("OK");
    QString error;
    DiagramImport::Failure failure = DiagramImport::Failure::Unreadable;
    auto imported = DiagramImport::ReadFile(path, gedcom::MemoLabels::Localized(), &error, &failure);
    if (!imported) {
        services.ShowNotice(FailureText(failure, QFileInfo(path).fileName()), ok);
        return true;
    }
    const qsizetype skipped = imported->skipped.size();
    if (!DiagramImport::AddToList(std::move(imported->entry))) {
        services.ShowNotice(Localization::Text(QStringLiteral("ErrorSaveDiagram")), ok);
        return true;
    }
    const auto reload = [] { Engine::current()->LoadScene(QStringLiteral("List")); };
    if (skipped)
        services.ShowNotice(Localization::Text(QStringLiteral("ImportSkipped")).arg(skipped), ok, reload);
    else
        reload();
    return true;
}

} // namespace relmap
