/*
 * Shows how a diagram will look once published, lets the user choose what is hidden, and hands
 * choices and picture to a listener. Open fills the card and starts a composition; each changed
 * choice starts another or is picked up by the one under way. Composing puts altered copies of the
 * persons on the live canvas for a frame, takes the picture and puts the originals back. Because
 * the result arrives a frame later, m_composing guards against overlapping runs, and the callback
 * checks again whether the panel is still open and the choices still hold.
 */
#include "share/PublishPanel.h"

#include "cloud/AccountService.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/GameController.h"
#include "editor/PersonController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "share/DiagramExport.h"
#include "share/PanelLook.h"
#include "ui/MessageHelper.h"

#include <QLoggingCategory>

#include <algorithm>

namespace relmap {

Q_LOGGING_CATEGORY(lcPublish, "relmap.share.publish")

namespace {

using PanelLook::Label;
using PanelLook::Place;

constexpr int kLayerOrder = 90; // below the message box, which reports the panel's failures
constexpr QSizeF kCard{980, 1780};
constexpr QSizeF kRowPicture{150, 150};
constexpr QSizeF kViewer{860, 540};

QString text(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

// The line hangs from the middle of the card's top edge, so y is negative and grows more negative
// downwards. The text starts empty for the caller to fill.
Text *line(const QString &name, GameObject *card, qreal y, qreal height, qreal size, Color color, bool bold)
{
    Text *t = Label(Place(name, card, {860, height}, {0.5, 1.0}, {0, y}), QString(), size, color, bold);
    t->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return t;
}

// Builds a caption at the left and a toggle at the right of one row. The caption shrinks to its
// width instead of wrapping.
Toggle *choiceRow(const QString &name, GameObject *card, const char *key, qreal y, std::function<void(bool)> onChange)
{
    GameObject *row = Place(name + QStringLiteral("Row"), card, {860, 90}, {0.5, 1.0}, {0, y});
    Text *caption = Label(Place(QStringLiteral("Text"), row, {680, 90}, {0.5, 0.5}, {-90, 0}), text(key), 38,
                          UiTheme::text(), false);
    caption->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->SetFitWidth(true, 24);
    auto *toggle = Place(name, row, {140, 72}, {0.5, 0.5}, {360, 0})->AddComponent<Toggle>();
    toggle->SetColors(UiTheme::accent(), UiTheme::track());
    toggle->AddListener(std::move(onChange));
    return toggle;
}

// Scales a copy to fit the object's own size, so one full picture can serve both previews. A null
// picture clears the texture.
void setPicture(GameObject *o, const QImage &picture)
{
    if (auto *image = o->GetComponent<Image>())
        image->SetTexture(picture.isNull() ? nullptr
                                           : Texture2D::FromImage(picture.scaled(o->size().toSize(), Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation)));
}

// The diagram's id is part of the key, so each diagram keeps its own choices.
QString hideKey(const QString &id)
{
    return QStringLiteral("PublishHidePrivate_") + id;
}

QString initialsKey(const QString &id)
{
    return QStringLiteral("PublishInitials_") + id;
}

// Each person's record once, by id, as the canvas mirrors it.
std::vector<Person> shownPersons(const DiagramDocument &document)
{
    // When several rows share an ID, only the row the document's own lookup returns passes the
    // address check. The result holds copies, so it keeps the old values after show has
    // overwritten the records.
    std::vector<Person> out;
    for (const auto &row : document.persons())
        if (document.person(row.record.ID) == &row.record)
            out.push_back(row.record);
    return out;
}

// Used in both directions, to put the altered persons on the canvas and to bring the originals
// back. All records are set before the first controller renders, so no person is drawn from a
// half-changed document.
void show(Common &common, const std::vector<Person> &persons)
{
    DiagramDocument &document = common.edits().document();
    for (const Person &p : persons)
        document.setRecord(p);
    for (PersonController *c : common.GetPersons()) {
        c->Render();
        c->LayOut();
    }
    common.RedrawAll();
}

} // namespace

PublishOptions PublishPanel::Remembered(const QString &diagramId, DiagramMode mode)
{
    PublishOptions options;
    // This is only the default: a stored choice replaces it, so a family tree whose user switched
    // hiding off reads back 0 and stays off. Initials default to off.
    options.hidePrivate = mode == DiagramMode::FamilyTree;
    if (const PrefsStore *prefs = PrefsStore::Instance()) {
        options.hidePrivate = prefs->GetInt(hideKey(diagramId), options.hidePrivate ? 1 : 0) != 0;
        options.initials = prefs->GetInt(initialsKey(diagramId), 0) != 0;
    }
    return options;
}

void PublishPanel::Remember(const QString &diagramId, const PublishOptions &options)
{
    PrefsStore *prefs = PrefsStore::Instance();
    if (!prefs)
        return;
    prefs->SetInt(hideKey(diagramId), options.hidePrivate ? 1 : 0);
    prefs->SetInt(initialsKey(diagramId), options.initials ? 1 : 0);
    // A failed save is only logged; the choices still hold in the open panel.
    if (!prefs->Save())
        qCWarning(lcPublish) << "The publishing choices could not be kept:" << prefs->lastError();
}

// Answers through done. Without an editor the call comes at once, before this function returns;
// otherwise it comes a frame later, with a null picture and a message if composing failed.
void PublishPanel::ComposePublished(Component &owner, const PublishOptions &options,
                                    std::function<void(const QImage &, const QString &)> done)
{
    GameController *controller = GameController::Find();
    Common *common = Common::Find();
    if (!controller || !common) {
        done(QImage(), text("ErrorPictureNoDiagram"));
        return;
    }
    // Selection marks belong to the drawn world and would show up in the picture.
    common->ClearAllObjectsSelect();
    // Copied before anything changes, because these are what the canvas is restored from.
    const std::vector<Person> originals = shownPersons(common->edits().document());
    std::vector<Person> published;
    for (const Person &p : originals)
        published.push_back(PublishedCopy::Published(p, options));
    // Nothing is stored while the canvas shows the copy; the drawing follows the records at the end
    // of this frame, and the picture is taken in the next.
    controller->_showingPublishedCopy = true;
    show(*common, published);
    // The originals travel in the closure by value, as the locals are gone by the time it runs.
    // Common and the controller are looked up again instead, since the editor may have closed in
    // between.
    owner.DelayMethod(1, [originals, done = std::move(done)] {
        QString error;
        const QImage picture = DiagramExport::Compose(&error);
        // The records go back before the flag is lowered, so at no time is the altered copy on the
        // canvas without the flag. The callback comes last: it may start another run, which must
        // read the originals.
        if (Common *c = Common::Find())
            show(*c, originals);
        if (GameController *g = GameController::Find())
            g->_showingPublishedCopy = false;
        done(picture, error);
    });
}

// Creates the whole card once and keeps pointers to the parts that change later; the listeners
// call back into the panel. The texts that depend on the diagram stay empty until Open.
PublishPanel *PublishPanel::Build()
{
    GameObject *layer = GameObject::Create(QStringLiteral("PublishPanel"));
    layer->AddComponent<Canvas>(kLayerOrder);
    auto *panel = layer->AddComponent<PublishPanel>();
    GameObject *card = PanelLook::Card(layer, kCard);
    panel->m_card = card;

    Label(Place(QStringLiteral("Title"), card, {860, 90}, {0.5, 1.0}, {0, -70}), text("PublishPreviewTitle"), 48,
          UiTheme::text(), true);
    line(QStringLiteral("RowCaption"), card, -150, 50, 30, UiTheme::textSoft(), false)->SetText(text("PublishPreviewRow"));
    GameObject *row = Place(QStringLiteral("Row"), card, {860, 170}, {0.5, 1.0}, {0, -265});
    auto *rowShape = row->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
    rowShape->SetRoundness(24);
    panel->m_rowPicture = Place(QStringLiteral("Image"), row, kRowPicture, {0.5, 0.5}, {-335, 0});
    panel->m_rowPicture->AddComponent<Image>()->SetPreserveAspect(true);
    panel->m_rowName = Label(Place(QStringLiteral("Name"), row, {640, 70}, {0.5, 0.5}, {90, 35}), QString(), 38,
                             UiTheme::text(), true);
    panel->m_rowDetail = Label(Place(QStringLiteral("Detail"), row, {640, 60}, {0.5, 0.5}, {90, -35}), QString(), 30,
                               UiTheme::textSoft(), false);
    for (Text *t : {panel->m_rowName, panel->m_rowDetail}) {
        t->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        t->SetWrap(false);
    }

    line(QStringLiteral("ViewerCaption"), card, -385, 50, 30, UiTheme::textSoft(), false)
        ->SetText(text("PublishPreviewViewer"));
    // Half the viewer's height is added to the offset so that its top edge lies 420 below the
    // card's: -420 - 270 = -690.
    panel->m_viewerPicture = Place(QStringLiteral("Preview"), card, kViewer, {0.5, 1.0}, {0, -420 - kViewer.height() / 2});
    auto *viewer = panel->m_viewerPicture->AddComponent<Image>();
    viewer->SetPreserveAspect(true);
    viewer->SetRaycastTarget(false);
    panel->m_title = line(QStringLiteral("ViewerTitle"), card, -985, 56, 38, UiTheme::text(), true);
    panel->m_author = line(QStringLiteral("ViewerAuthor"), card, -1032, 40, 28, UiTheme::textSoft(), false);
    panel->m_detail = line(QStringLiteral("ViewerDetail"), card, -1078, 50, 32, UiTheme::text(), false);
    panel->m_link = line(QStringLiteral("ViewerLink"), card, -1125, 44, 30, UiTheme::accent(), false);

    panel->m_hide = choiceRow(QStringLiteral("HidePrivate"), card, "PublishHidePrivate", -1205,
                              [panel](bool on) { panel->SetHidePrivate(on); });
    panel->m_initials = choiceRow(QStringLiteral("Initials"), card, "PublishInitials", -1300,
                                  [panel](bool on) { panel->SetInitials(on); });
    panel->m_download = line(QStringLiteral("Download"), card, -1410, 110, 30, UiTheme::textSoft(), false);

    panel->m_publish = PanelLook::Choice(
        QStringLiteral("PublishButton"), card, text("PublishPreviewPublish"), {225, 105},
        [panel] { panel->Publish_OnClicked(); }, true);
    PanelLook::Choice(
        QStringLiteral("CancelButton"), card, text("PublishPreviewCancel"), {-225, 105}, [panel] { panel->Close(); },
        false);
    // Switched off until Open, which fills in the texts first.
    layer->SetActive(false);
    return panel;
}

// Does nothing when no diagram is loaded: the panel stays as it is and the listener is not kept.
void PublishPanel::Open(DiagramSharing::PublishListener onPublish)
{
    GameController *controller = GameController::Find();
    Common *common = Common::Find();
    if (!controller || !controller->_mainDiagram || !common)
        return;
    const Diagram &entry = *controller->_mainDiagram;
    m_onPublish = std::move(onPublish);
    m_diagramId = entry.ID;
    m_options = Remembered(entry.ID, common->config().Mode);
    // Set without notifying, because this displays the stored choices and is not a change made by
    // the user.
    m_hide->SetIsOnWithoutNotify(m_options.hidePrivate);
    m_initials->SetIsOnWithoutNotify(m_options.initials);

    const QString name = entry.Name.isEmpty() ? text("NoName") : entry.Name;
    QString author;
    // Without a signed-in user who has a display name, the author line stays empty.
    if (const auto auth = AccountService::Current())
        if (const auto user = auth->currentUser(); user && !user->displayName.isEmpty())
            author = text("GalleryAuthor").arg(user->displayName);
    // The gallery's row shows the name with the description, or the link when there is none.
    m_rowName->SetText(name);
    m_rowDetail->SetText(entry.Detail.isEmpty() ? entry.Link : entry.Detail);
    m_title->SetText(name);
    m_author->SetText(author);
    m_detail->SetText(entry.Detail);
    m_link->SetText(entry.Link);
    // Drops the picture of the last opening, so the publish button has nothing to send until a new
    // one arrives.
    m_picture = QImage();
    // A landscape screen is shorter than the card: the whole card stays in sight, smaller.
    const QSizeF room = gameObject()->size();
    // On a screen of 1920 x 1080 the height decides: 1080 * 0.96 / 1780 is about 0.58, while the
    // width would allow 1.88. The 1.0 keeps the card from being enlarged on a big screen.
    const qreal fit = std::min({1.0, room.height() * 0.96 / kCard.height(), room.width() * 0.96 / kCard.width()});
    m_card->SetLocalScale({fit, fit});
    // Active before composing starts, because a result that reaches a closed panel is dropped.
    gameObject()->SetActive(true);
    compose();
}

// Leaves a run under way alone: it still has to restore the canvas, and its callback then finds
// the panel closed and stops.
void PublishPanel::Close()
{
    m_onPublish = nullptr;
    m_picture = QImage();
    gameObject()->SetActive(false);
}

bool PublishPanel::isOpen() const
{
    return gameObject()->activeSelf();
}

void PublishPanel::SetHidePrivate(bool on)
{
    setOption(&PublishOptions::hidePrivate, on);
}

void PublishPanel::SetInitials(bool on)
{
    setOption(&PublishOptions::initials, on);
}

// Both toggles come through here, with the member pointer saying which choice is meant. An
// unchanged value costs neither a save nor a new picture. A change is remembered at once, even if
// the user then cancels.
void PublishPanel::setOption(bool PublishOptions::*option, bool on)
{
    if (m_options.*option == on)
        return;
    m_options.*option = on;
    Remember(m_diagramId, m_options);
    compose();
}

void PublishPanel::Publish_OnClicked()
{
    // While a run is under way, m_picture may still show the earlier choices, so it must not be
    // published.
    if (m_composing || m_picture.isNull() || !m_onPublish)
        return;
    // Listener, choices and picture are taken out first because Close clears the listener and the
    // picture. The listener is then called with the panel already closed.
    const DiagramSharing::PublishListener onPublish = m_onPublish;
    const PublishOptions options = m_options;
    const TexturePtr picture = Texture2D::FromImage(m_picture);
    Close();
    onPublish(options, picture);
}

void PublishPanel::compose()
{
    // The note follows the toggles at once, ahead of the picture. With hiding off and initials on,
    // the text for the whole diagram is joined with the one for initials.
    QString note = text(m_options.hidePrivate ? "PublishDownloadHidden" : "PublishDownloadWhole");
    if (m_options.initials)
        note = text("PublishDownloadJoin").arg(note, text("PublishDownloadInitials"));
    m_download->SetText(note);
    if (m_composing)
        return; // the run under way looks at the choices again when it ends
    // Has to come before the call below, which can answer immediately when there is no editor; the
    // callback's setBusy(false) would otherwise be undone.
    setBusy(true);
    // A copy of what this run draws, to be compared with m_options when it ends.
    const PublishOptions options = m_options;
    ComposePublished(*this, options, [this, options](const QImage &picture, const QString &error) {
        // Cleared before the checks, as the compose call below would otherwise return early.
        m_composing = false;
        if (!isOpen())
            return;
        // However many changes came in during the run, one more run with the latest choices covers
        // them. The publish button stays disabled in the meantime, since only the flag was reset.
        if (options != m_options) {
            compose();
            return;
        }
        setBusy(false);
        if (picture.isNull()) {
            // The panel closes before the message appears, as there is no picture left to offer.
            Close();
            MessageHelper::Info(error, QStringLiteral("OK"), {});
            return;
        }
        m_picture = picture;
        showPicture();
    });
}

void PublishPanel::showPicture()
{
    setPicture(m_rowPicture, m_picture);
    setPicture(m_viewerPicture, m_picture);
}

void PublishPanel::setBusy(bool busy)
{
    // Sets the flag and the button together, so the button can be pressed only when no run is
    // under way.
    m_composing = busy;
    // The choices stay open: a change meanwhile is drawn once the run under way ends.
    if (auto *b = m_publish->GetComponent<Button>())
        b->SetInteractable(!busy);
}

} // namespace relmap
