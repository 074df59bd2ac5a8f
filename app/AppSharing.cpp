/*
 * Fills in hooks that other parts of the app leave open: the editor's sharing hooks, the opener
 * SharePanel uses for files and the shower behind FileDialog. The sharing hooks are set on every
 * run, the printing opener just on headless ones, and the Qt dialog just with a window and no
 * script. The two script verbs answer a waiting dialog through FileDialog instead.
 */
#include "app/AppSharing.h"

#include "editor/DiagramSharing.h"
#include "engine/AutomationRunner.h"
#include "engine/GameObject.h"
#include "platform/FileDialog.h"
#include "share/DiagramExport.h"
#include "share/PublishPanel.h"
#include "share/ShareController.h"
#include "share/SharePanel.h"

#include <QFileDialog>
#include <QTextStream>

namespace relmap {

void InstallSharing(bool headless, bool scripted)
{
    DiagramSharing::_attach = [](GameObject *controller) { controller->AddComponent<ShareController>(); };
    DiagramSharing::_thumbnail = [](QSize box) { return DiagramExport::Thumbnail(box); };
    // The cast gives null when no ShareController is found; onPublish is then dropped without
    // being called.
    DiagramSharing::_previewPublication = [](DiagramSharing::PublishListener onPublish) {
        if (auto *share = dynamic_cast<ShareController *>(DiagramSharing::Find()); share && share->publishPanel())
            share->publishPanel()->Open(std::move(onPublish));
    };
    if (headless) {
        // No desktop to show a viewer on: the line says what would have been opened.
        SharePanel::_openFile = [](const QString &file) {
            QTextStream(stdout) << "open " << file << Qt::endl;
            return true;
        };
        return;
    }
    if (scripted)
        return;
    FileDialog::SetShower([](const FileDialog::Request &request, FileDialog::Done done) {
        auto *dialog = new QFileDialog(nullptr, request.title, request.suggestedPath, request.filters);
        // The dialog has no parent to own it, so closing it has to delete it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        const bool save = request.mode == FileDialog::Mode::Save;
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save)
            dialog->selectFile(request.suggestedPath);
        // Answered once: a choice, or a cancel when the dialog closes without one.
        auto answered = std::make_shared<bool>(false);
        QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString &file) {
            *answered = true;
            done(file);
        });
        // Relies on fileSelected arriving before finished. Both handlers share the flag, so an
        // accepted dialog calls done once with the file, and a cancelled one calls it once with a
        // null string.
        QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
            if (!*answered)
                done(QString());
        });
        dialog->open();
    });
}

void RegisterFileDialogVerbs(AutomationRunner &runner)
{
    runner.RegisterVerb(QStringLiteral("pick"), [](const AutomationCommand &c) {
        if (c.args.size() != 1)
            return QStringLiteral("pick takes one file name");
        // Checked before Answer, so that a script picking too early gets an error text; an empty
        // result means the verb worked.
        if (!FileDialog::IsWaiting())
            return QStringLiteral("no file dialog is open");
        FileDialog::Answer(c.resolvePath(c.args.first()));
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("pick-cancel"), [](const AutomationCommand &c) {
        if (!c.args.isEmpty())
            return QStringLiteral("pick-cancel takes no arguments");
        if (!FileDialog::Cancel())
            return QStringLiteral("no file dialog is open");
        return QString();
    });
}

} // namespace relmap
