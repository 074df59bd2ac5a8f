/*
 * Shows the finished picture on a card and lets the user save, copy or open it, or save the
 * diagram itself. Build makes the layer once, switched off; ShowBusy and ShowPicture switch it on,
 * and Close switches it off and calls the close callback. m_picture feeds saving and copying,
 * m_imageFile feeds opening, and while one is empty its handlers return at once. The two save
 * buttons open a dialog whose answer arrives in a callback, so saveAs and saveDiagram check their
 * state again.
 */
#include "share/SharePanel.h"

#include "editor/GameController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "interchange/GedcomExport.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "share/DiagramExport.h"
#include "share/PanelLook.h"
#include "storage/StoreKeys.h"
#include "ui/MessageHelper.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace relmap {

namespace {

constexpr int kLayerOrder = 90; // below the message box, which reports the panel's failures
constexpr QSizeF kCard{960, 1500};
constexpr QSizeF kPreview{860, 760};

QString text(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

using PanelLook::Choice;
using PanelLook::Label;
using PanelLook::Place;

// A file name from the diagram's title: no folder separators or characters file systems refuse.
QString fileNameFor(const QString &title, const QString &suffix)
{
    QString name = title.trimmed();
    // Replaced one for one, so "A/B: tree" becomes "A_B_ tree" before the suffix is added.
    for (QChar &c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // An empty title, or one with a leading dot such as ".notes", is replaced as a whole and gives
    // "diagram.png" for the suffix "png". A leading dot would make a hidden file on Unix-like
    // systems.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("diagram");
    return name + QLatin1Char('.') + suffix;
}

QString suggestedFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt gives an empty path when it cannot determine the pictures folder.
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

// Empty when no diagram is open, which fileNameFor then turns into "diagram".
QString diagramTitle()
{
    GameController *controller = GameController::Find();
    return controller && controller->_mainDiagram ? controller->_mainDiagram->Name : QString();
}

void failure(const QString &message)
{
    MessageHelper::Info(message, QStringLiteral("OK"), {});
}

} // namespace

SharePanel *SharePanel::Build()
{
    GameObject *layer = GameObject::Create(QStringLiteral("SharePanel"));
    layer->AddComponent<Canvas>(kLayerOrder);
    auto *panel = layer->AddComponent<SharePanel>();

    GameObject *card = PanelLook::Card(layer, kCard);
    panel->m_card = card;

    Label(Place(QStringLiteral("Title"), card, {860, 100}, {0.5, 1.0}, {0, -80}), text("SharePanelTitle"), 50,
          UiTheme::text(), true);
    // The vertical offset comes to -530: 150 plus half of the preview's height of 760.
    panel->m_preview =
        Place(QStringLiteral("Preview"), card, kPreview, {0.5, 1.0}, {0, -150 - kPreview.height() / 2});
    auto *preview = panel->m_preview->AddComponent<Image>();
    preview->SetPreserveAspect(true);
    preview->SetRaycastTarget(false);
    panel->m_status = Label(Place(QStringLiteral("Status"), card, {880, 100}, {0.5, 1.0}, {0, -970}),
                            QString(), 34, UiTheme::text(), false);

    // Just these four are switched by setChoicesEnabled. The close button stays out of the list,
    // so the panel can still be closed while the picture is being made.
    panel->m_choices = {
        Choice(
            QStringLiteral("SaveAsButton"), card, text("ShareSaveAs"), {-225, 410},
            [panel] { panel->SaveAs_OnClicked(); }, true),
        Choice(
            QStringLiteral("CopyButton"), card, text("ShareCopy"), {225, 410},
            [panel] { panel->Copy_OnClicked(); }, true),
        Choice(
            QStringLiteral("OpenButton"), card, text("ShareOpen"), {-225, 260},
            [panel] { panel->Open_OnClicked(); }, true),
        Choice(
            QStringLiteral("SaveDiagramButton"), card, text("ShareSaveDiagram"), {225, 260},
            [panel] { panel->SaveDiagram_OnClicked(); }, true),
    };
    Choice(
        QStringLiteral("CloseButton"), card, text("ShareClose"), {0, 105}, [panel] { panel->Close(); },
        false);
    layer->SetActive(false);
    return panel;
}

void SharePanel::ShowBusy()
{
    // The previous picture and its file are dropped before the layer is shown, so the handlers
    // have nothing old to save, copy or open during the wait.
    m_picture = QImage();
    m_imageFile.clear();
    if (auto *preview = m_preview->GetComponent<Image>())
        preview->SetTexture(nullptr);
    setStatus(text("SharePreparing"));
    setChoicesEnabled(false);
    gameObject()->SetActive(true);
}

void SharePanel::ShowPicture(const QImage &picture, const QString &imageFile)
{
    m_picture = picture;
    m_imageFile = imageFile;
    // The panel shows a copy of the size it is drawn at; the picture itself may be 4032 high.
    const QImage shown = picture.scaled(kPreview.toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (auto *preview = m_preview->GetComponent<Image>())
        preview->SetTexture(Texture2D::FromImage(shown));
    // Gives the size of the full picture, not of the shown copy: a 3024 × 4032 picture is reported
    // as such although the preview gets 570 × 760.
    setStatus(QStringLiteral("%1 × %2").arg(picture.width()).arg(picture.height()));
    setChoicesEnabled(true);
    gameObject()->SetActive(true);
}

// Drops the picture but keeps m_imageFile, which the next ShowBusy clears. The callback comes
// last, when the layer is already off, and runs on each call, even if the panel was not open.
void SharePanel::Close()
{
    m_picture = QImage();
    gameObject()->SetActive(false);
    if (m_onClosed)
        m_onClosed();
}

bool SharePanel::isOpen() const
{
    return gameObject()->activeSelf();
}

QString SharePanel::status() const
{
    return m_status ? m_status->text() : QString();
}

void SharePanel::setStatus(const QString &line)
{
    if (m_status)
        m_status->SetText(line);
}

void SharePanel::setChoicesEnabled(bool enabled)
{
    for (GameObject *o : m_choices)
        if (auto *b = o->GetComponent<Button>())
            b->SetInteractable(enabled);
}

void SharePanel::SaveAs_OnClicked()
{
    if (m_picture.isNull())
        return;
    FileDialog::Request request;
    request.mode = FileDialog::Mode::Save;
    request.title = text("ShareSaveAsTitle");
    request.suggestedPath =
        QDir(suggestedFolder()).filePath(fileNameFor(diagramTitle(), QStringLiteral("png")));
    request.filters = text("ShareFilters");
    FileDialog::Show(request, [this](const QString &path) { saveAs(path); });
}

void SharePanel::saveAs(QString path)
{
    // The dialog's answer may come after Close has dropped the picture.
    if (path.isEmpty() || m_picture.isNull())
        return;
    // A name without a suffix is saved as PNG: "tree" becomes "tree.png". A name like "tree.v2"
    // already has a suffix and is left as it is, so FormatOf decides whether that is a known
    // format.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    const auto format = DiagramExport::FormatOf(path);
    QString error;
    bool ok = false;
    if (!format) {
        error = text("ShareFormatUnknown");
    } else if (*format == DiagramExport::Format::Png) {
        // PNG is written from the picture in hand, while the vector formats are laid out anew by
        // Plan at this moment. If Plan gives no layout, ok stays false and its error goes into the
        // message below.
        ok = DiagramExport::WritePng(m_picture, path, &error);
    } else if (const auto layout = DiagramExport::Plan(&error)) {
        ok = DiagramExport::WriteVector(*layout, path, *format, &error);
    }
    if (!ok) {
        // Both values go into a single arg call, so a "%2" inside the path is not mistaken for the
        // place of the error text.
        failure(
            Localization::Text(QStringLiteral("ErrorShareWrite")).arg(QDir::toNativeSeparators(path), error));
        return;
    }
    setStatus(Localization::Text(QStringLiteral("ShareSaved")).arg(QDir::toNativeSeparators(path)));
}

void SharePanel::Copy_OnClicked()
{
    if (m_picture.isNull())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setImage(m_picture);
        setStatus(text("ShareCopied"));
        return;
    }
    failure(text("ShareCopyFailed"));
}

void SharePanel::Open_OnClicked()
{
    if (m_imageFile.isEmpty())
        return;
    // _openFile, when set, takes the place of the system's viewer; with either one, false brings
    // up the failure message.
    const bool opened =
        _openFile ? _openFile(m_imageFile) : QDesktopServices::openUrl(QUrl::fromLocalFile(m_imageFile));
    if (!opened)
        failure(text("ShareOpenFailed"));
}

void SharePanel::SaveDiagram_OnClicked()
{
    GameController *controller = GameController::Find();
    if (!controller || !controller->_mainDiagram)
        return;
    FileDialog::Request request;
    request.mode = FileDialog::Mode::Save;
    request.title = text("ShareSaveDiagramTitle");
    request.suggestedPath =
        QDir(QDir::homePath()).filePath(fileNameFor(controller->_mainDiagram->Name, QStringLiteral("json")));
    request.filters = text("ShareDiagramFilter");
    FileDialog::Show(request, [this](const QString &path) { saveDiagram(path); });
}

// Runs once the user has agreed to the warning in saveDiagram, so the open diagram is looked up
// again instead of relying on the check made before the question.
void SharePanel::saveFamilyTree(const QString &path)
{
    GameController *controller = GameController::Find();
    if (!controller || !controller->_mainDiagram)
        return;
    controller->saveDiagram(false);
    // A family tree for genealogy programs, its pictures in a folder beside it.
    QStringList skipped;
    QString error;
    if (!gedcom::ExportFile(*controller->_mainDiagram, path, &skipped, &error)) {
        failure(
            Localization::Text(QStringLiteral("ErrorShareWrite")).arg(QDir::toNativeSeparators(path), error));
        return;
    }
    setStatus(Localization::Text(QStringLiteral("ShareSaved")).arg(QDir::toNativeSeparators(path)));
}

void SharePanel::saveDiagram(const QString &path)
{
    GameController *controller = GameController::Find();
    PrefsStore *prefs = PrefsStore::Instance();
    if (path.isEmpty() || !controller || !controller->_mainDiagram || !prefs)
        return;
    // The case of the suffix does not matter, so "tree.GED" goes this way too; other names get the
    // stored record. The lambda holds its own copy of path, because the reference may be gone by
    // the time the user answers.
    if (QFileInfo(path).suffix().compare(QStringLiteral("ged"), Qt::CaseInsensitive) == 0) {
        // What goes missing is said before it is lost, not after a bare "Saved as".
        MessageHelper::Show(text("ShareGedcomLoses"), text("ShareGedcomSave"),
                            Localization::Text(QStringLiteral("cancel")),
                            [this, path] { saveFamilyTree(path); }, {});
        return;
    }
    // The file holds what is on the canvas now; a diagram that could not be read stays as stored.
    controller->saveDiagram(false);
    const QString record = prefs->GetString(StoreKeys::RecordKey(controller->_mainDiagram->ID));
    // Checked before the file is opened, so a file already at path is left alone when there is
    // nothing to write.
    if (record.isEmpty()) {
        failure(text("ShareNothingStored"));
        return;
    }
    // QSaveFile writes to a temporary file, and commit puts it in place. A failed write makes
    // commit return false, so the two writes need no checks of their own and an earlier file is
    // kept.
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        file.write(record.toUtf8());
        file.write("\n");
        ok = file.commit();
    }
    if (!ok) {
        failure(Localization::Text(QStringLiteral("ErrorShareWrite"))
                    .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    setStatus(Localization::Text(QStringLiteral("ShareSaved")).arg(QDir::toNativeSeparators(path)));
}

} // namespace relmap
