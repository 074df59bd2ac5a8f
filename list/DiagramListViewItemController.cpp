/*
 * Fills one row of the diagram list or of a gallery and carries out the taps on it. UpdateItem
 * binds a diagram and a list type to the row and may run again with another diagram, so it sets
 * the parts both ways instead of relying on a fresh row; SetEditMode then settles which buttons
 * show. The actions first check the global ignore flag and the bound diagram, then ask the user
 * through the screen's services. Callbacks that can answer late capture the services and the
 * diagram, not the row. Stored diagrams live in the shared ListCommon::_Diagrams, and a successful
 * change ends by loading a scene again.
 */
#include "list/DiagramListViewItemController.h"

#include "cloud/AccountService.h"
#include "cloud/DatabaseController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "list/CategoryBadge.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "list/ListScreenServices.h"
#include "model/Identifier.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace relmap {

namespace {
// Accepts null, so the result of a lookup that found nothing can be passed straight in.
void setActive(GameObject *o, bool active)
{
    if (o)
        o->SetActive(active);
}
} // namespace

// Paths start at the row's own object and are looked up anew on each call, so no pointers to the
// parts need to be kept up to date.
GameObject *DiagramListViewItemController::part(const char *path) const
{
    return gameObject()->Find(QString::fromLatin1(path));
}

// These objects belong to the screen, not the row, so they are found by tag and may be missing;
// showViewer tries again when no viewer was found here.
void DiagramListViewItemController::findParts()
{
    if (GameObject *header = GameObject::FindWithTag(QStringLiteral("HeaderMenu")))
        _loading = header->Find(QStringLiteral("Loading"));
    _imageViewer = GameObject::FindWithTag(QStringLiteral("ImageViewer"));
}

void DiagramListViewItemController::Start()
{
    findParts();
    // Outside the stored list the viewer starts out closed. This reads _type, so it depends on
    // what UpdateItem has set by then.
    if (_type != GalleryListType::NomalDiagramList && _imageViewer)
        setActive(_imageViewer->Find(QStringLiteral("Background")), false);
}

void DiagramListViewItemController::UpdateItem(GameObject *parentContent, DiagramPtr diagarm, float itemHight,
                                               GalleryListType type)
{
    _diagarm = std::move(diagarm);
    _type = type;
    GameObject *row = gameObject();
    // The parent is changed only when it differs, so refilling a row in the same list leaves the
    // hierarchy alone.
    if (parentContent && row->parent() != parentContent)
        row->SetParent(parentContent, false);
    const qreal width = parentContent ? parentContent->size().width() - kSideMargin : row->size().width();
    row->SetSize({width, itemHight});
    // With a null diagram only the parent and size are updated; texts, picture and buttons stay as
    // they were.
    if (!_diagarm)
        return;

    const CategoryBadge badge = CategoryBadge::For(_diagarm->Category);
    // Whatever is in the public gallery is public: it carries no "Private" badge.
    setActive(part("Button/Category"),
              !(_type == GalleryListType::GlobalGallery && _diagarm->Category == Category::Private));
    ListLook::SetFill(part("Button/Category"), badge.color);
    if (GameObject *text = part("Button/Category/Text")) {
        ListLook::SetText(text, Localization::Text(badge.textKey));
        // The badge hugs its text.
        const qreal badgeWidth = std::clamp(ListLook::TextWidth(text) + 40, 120.0, 420.0);
        // Badge and text get the same width, 40 more than the text within 120 to 420: a text 100
        // wide gives 140, one of 50 gives the minimum of 120, and one of 500 is held at 420.
        for (GameObject *o : {part("Button/Category"), text}) {
            o->SetSize({badgeWidth, o->size().height()});
            ListLook::Resized(o);
        }
    }

    ListLook::SetPicture(part("Button/Image"), _diagarm->Image);
    ListLook::SetText(part("Button/Name"), DisplayName(_diagarm->Name));
    const bool hasDetail = !_diagarm->Detail.isEmpty();
    if (GameObject *detail = part("Button/Detail")) {
        detail->SetActive(hasDetail);
        ListLook::SetText(detail, _diagarm->Detail);
    }
    // Without a detail text the name takes its other position. It is set in both cases because the
    // row may last have shown a diagram of the other kind.
    if (GameObject *name = part("Button/Name"))
        name->SetLocalPosition(hasDetail ? kNamePosition : kNamePositionAlone);

    ListLook::SetText(part("Button/Link/Url"), _diagarm->Link);
    setActive(part("Button/Link"), !_diagarm->Link.isEmpty());
    fitTexts();

    // Hides the buttons that depend on type or mode before one is chosen, so none is left over
    // from the row's previous use.
    for (const char *button :
         {"Button/Next", "MenuDelete", "MenuCopy", "MenuUserDownload", "MenuGlobalDownload"})
        setActive(part(button), false);
    switch (_type) {
    case GalleryListType::NomalDiagramList:
        setActive(part("Button/Next"), !m_editMode);
        break;
    case GalleryListType::GlobalGallery:
        setActive(part("MenuGlobalDownload"), true);
        break;
    case GalleryListType::UserBackup:
        setActive(part("MenuUserDownload"), true);
        break;
    }
    // Must come last, because it overrides the choice above: in edit mode a download button just
    // shown is hidden again, and Delete appears if it is allowed.
    SetEditMode(m_editMode);
}

bool DiagramListViewItemController::isOwnPublication() const
{
    const std::shared_ptr<AccountService> auth = AccountService::Current();
    const std::optional<AccountUser> user = auth ? auth->currentUser() : std::nullopt;
    // False when there is no account service, nobody is signed in or the row has no diagram. The
    // test for an empty UserId keeps a publication without an owner from matching an empty account
    // id.
    return user && _diagarm && !_diagarm->UserId.isEmpty() && _diagarm->UserId == user->userId;
}

void DiagramListViewItemController::fitTexts()
{
    // The texts end before whatever sits on the row's right: the arrow, a download button, or Copy
    // and Delete in edit mode.
    qreal right = 100;
    // Edit mode is tested first because it hides the download button: a gallery row then reserves
    // 220 for the edit buttons instead of 260.
    if (m_editMode)
        right = 220;
    else if (_type != GalleryListType::NomalDiagramList)
        right = 260;
    // The minimum of 120 keeps the width positive on a very narrow row, where the subtraction
    // could fall below zero.
    const qreal width = std::max<qreal>(120, gameObject()->size().width() - kNamePosition.x() - right);
    for (const char *path : {"Button/Name", "Button/Detail", "Button/Link", "Button/Link/Url"})
        if (GameObject *o = part(path)) {
            o->SetSize({width, o->size().height()});
            ListLook::Resized(o);
        }
}

void DiagramListViewItemController::SetEditMode(bool on)
{
    // Stored before fitTexts runs, since that method reads m_editMode to decide how much room to
    // reserve.
    m_editMode = on;
    fitTexts();
    // In the public gallery only the user's own publications can be removed.
    const bool deletable = _type != GalleryListType::GlobalGallery || isOwnPublication();
    setActive(part("MenuDelete"), on && deletable);
    // Copying makes a local diagram: only stored diagrams offer it.
    setActive(part("MenuCopy"), on && _type == GalleryListType::NomalDiagramList);
    // The row's usual button gives way to the edit buttons and returns when the mode ends. In edit
    // mode, someone else's publication therefore shows neither download, copy nor delete.
    switch (_type) {
    case GalleryListType::NomalDiagramList:
        setActive(part("Button/Next"), !on);
        break;
    case GalleryListType::GlobalGallery:
        setActive(part("MenuGlobalDownload"), !on);
        break;
    case GalleryListType::UserBackup:
        setActive(part("MenuUserDownload"), !on);
        break;
    }
}

// ---- actions ----

void DiagramListViewItemController::Item_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm)
        return;
    // A stored diagram is opened by its ID through the list controller; a gallery entry has no
    // local diagram to open and goes to the viewer.
    if (_type == GalleryListType::NomalDiagramList) {
        if (auto *list = ListGameController::Instance())
            list->ChangeDiagram(_diagarm->ID, false);
        return;
    }
    showViewer();
}

void DiagramListViewItemController::showViewer()
{
    if (!_imageViewer)
        findParts();
    if (!_imageViewer)
        return;
    GameObject *background = _imageViewer->Find(QStringLiteral("Background"));
    if (!background)
        return;
    GameObject *image = background->Find(QStringLiteral("Image"));
    ListLook::SetPicture(image, nullptr);
    ListLook::SetPicture(image, _diagarm->Image);
    ListLook::SetText(background->Find(QStringLiteral("DetailCard/Title")), DisplayName(_diagarm->Name));
    // The author line is cleared when no name is known, so the one from the previously viewed
    // diagram does not remain.
    ListLook::SetText(background->Find(QStringLiteral("DetailCard/Author")),
                      _diagarm->UserName.isEmpty()
                          ? QString()
                          : Localization::Text(QStringLiteral("GalleryAuthor")).arg(_diagarm->UserName));
    GameObject *loading = image ? image->Find(QStringLiteral("Loading")) : nullptr;
    // The busy mark is shown only when there is a database, because only the answer to the picture
    // request below takes it down again.
    setActive(loading, m_services && m_services->Database());
    if (GameObject *downloadButton = background->Find(QStringLiteral("DownloadButton")))
        if (auto *button = downloadButton->GetComponent<Button>()) {
            // One viewer serves all rows. Without removing the old listeners, a tap after viewing
            // A and then B would ask about both.
            button->RemoveAllListeners();
            // Holds copies of the services, diagram and type, because the row may be refilled with
            // another diagram while the viewer is open.
            button->AddListener([services = m_services, source = _diagarm, type = _type] {
                if (services && !ListGameController::_ignoreAction)
                    askDownload(services, source, type);
            });
        }
    ListLook::SetText(background->Find(QStringLiteral("DetailBackground/Viewport/Content/Text")),
                      _diagarm->Detail);
    ListLook::SetText(background->Find(QStringLiteral("Link/Url")), _diagarm->Link);
    // A publication's web page, to send to someone without the app.
    if (GameObject *copyLink = background->Find(QStringLiteral("CopyLinkButton"))) {
        // Only a public gallery entry gets a page address; for others it stays empty, which hides
        // the button below.
        const QString page =
            _type == GalleryListType::GlobalGallery ? Settings::Current().publicPageLink(_diagarm->ID) : QString();
        setActive(copyLink, !page.isEmpty());
        if (auto *button = copyLink->GetComponent<Button>()) {
            button->RemoveAllListeners();
            button->AddListener([services = m_services, page] {
                QGuiApplication::clipboard()->setText(page);
                if (services)
                    services->ShowNotice(Localization::Text(QStringLiteral("MessageLinkCopied")).arg(page),
                                         QStringLiteral("OK"));
            });
        }
    }
    // Shown only after the texts and buttons are set. It must also be active before the picture
    // request, whose answer is ignored while the background is inactive.
    background->SetActive(true);
    if (!m_services)
        return;
    m_services->ShowGalleryBanner(true);
    // The row keeps a small picture; the viewer shows the full one once it has come.
    if (DatabaseController *db = m_services->Database()) {
        // Static, so shared by all rows: it names the diagram opened last. If A is opened and then
        // B before A's picture arrives, A's answer finds B here and is dropped.
        static QString shownId;
        const QString id = _diagarm->ID;
        shownId = id;
        db->ReadSummaryPicture(_type == GalleryListType::GlobalGallery, id,
                               [image, background, loading, id](TexturePtr full) {
                                   if (shownId == id && background->activeSelf()) {
                                       setActive(loading, false);
                                       // A null picture means the small one already on display
                                       // stays; the busy mark has gone either way.
                                       if (full)
                                           ListLook::SetPicture(image, full);
                                   }
                               });
    }
}

void DiagramListViewItemController::Link_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm || _diagarm->Link.isEmpty() || !m_services)
        return;
    // A link comes from a diagram, possibly one someone else published: only web addresses open.
    const QString link = _diagarm->Link.trimmed();
    // Strict parsing turns a malformed address into an invalid URL instead of letting Qt correct
    // it, so the check judges the text as written, apart from the trimmed blanks. A refused
    // address gets a notice and is not opened.
    if (!UrlOpener::IsAllowed(QUrl(link, QUrl::StrictMode))) {
        m_services->ShowNotice(Localization::Text(QStringLiteral("MessageLinkRefused")),
                               QStringLiteral("OK"));
        return;
    }
    m_services->OpenUrl(link);
}

void DiagramListViewItemController::Copy_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm || !m_services ||
        _type != GalleryListType::NomalDiagramList)
        return;
    // Keeps the diagram the question was asked about, even if the row shows another by the time
    // the user answers.
    const DiagramPtr source = _diagarm;
    m_services->ShowQuestion(
        Localization::Text(QStringLiteral("MessageCopy")), Localization::Text(QStringLiteral("yes")),
        Localization::Text(QStringLiteral("no")),
        [services = m_services, source] {
            if (!ListCommon::_Diagrams)
                ListCommon::_Diagrams.emplace();
            // The copy is put in the list before saving because SaveDiagram receives the list and
            // the ID of the entry to write.
            auto copy = std::make_shared<Diagram>(source->UserCopy());
            ListCommon::_Diagrams->push_back(copy);
            // The copy's record and the id list; no other record is touched. A copy that could not be
            // stored (its source's text unreadable, a full disk) is not kept in the list either.
            const bool saved = SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, copy->ID);
            // Compares pointers, so only the new entry goes and the source stays in the list.
            if (!saved)
                std::erase(*ListCommon::_Diagrams, copy);
            saveAndReload(*services, saved);
        },
        {});
}

QString DiagramListViewItemController::DeleteQuestion(GalleryListType type, const QString &name)
{
    // Any type other than the two galleries gets the wording for a local diagram.
    const char *key = type == GalleryListType::UserBackup      ? "MessageDeleteBackup"
                      : type == GalleryListType::GlobalGallery ? "MessageDeletePublished"
                                                               : "MessageDeleteDiagram";
    return Localization::Text(QString::fromLatin1(key)).arg(DisplayName(name));
}

QString DiagramListViewItemController::DisplayName(const QString &name)
{
    return name.isEmpty() ? Localization::Text(QStringLiteral("NoName")) : name;
}

void DiagramListViewItemController::Delete_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm || !m_services)
        return;
    // Ownership is checked again here because the button was set when the row was last filled, and
    // the signed-in user may have changed since.
    if (_type == GalleryListType::GlobalGallery && !isOwnPublication())
        return;
    const DiagramPtr target = _diagarm;
    const GalleryListType type = _type;
    m_services->ShowDestructiveQuestion(
        DeleteQuestion(type, target->Name), Localization::Text(QStringLiteral("ItemDelete")),
        Localization::Text(QStringLiteral("cancel")),
        [services = m_services, target, type] {
            if (type != GalleryListType::NomalDiagramList)
                return deleteInCloud(services, target, type);
            if (!ListCommon::_Diagrams)
                ListCommon::_Diagrams.emplace();
            auto &list = *ListCommon::_Diagrams;
            // Removes the entry that is this very object, not one that merely has the same ID. It
            // goes before DeleteDiagram is called, so the list handed over no longer contains it.
            list.erase(std::remove(list.begin(), list.end(), target), list.end());
            // Its record goes and the id list is written; nothing else.
            saveAndReload(*services, SaveDiagramHelper::DeleteDiagram(list, target->ID));
        },
        {});
}

void DiagramListViewItemController::setLoading(bool shown)
{
    // Looks the header up on each call instead of using a row's _loading, so late answers can call
    // this without any row.
    if (GameObject *header = GameObject::FindWithTag(QStringLiteral("HeaderMenu")))
        setActive(header->Find(QStringLiteral("Loading")), shown);
}

void DiagramListViewItemController::deleteInCloud(const std::shared_ptr<ListScreenServices> &services,
                                                  const DiagramPtr &target, GalleryListType type)
{
    DatabaseController *db = services->Database();
    if (!db)
        return;
    // Turned on before the request, so that the answer, whenever it comes, finds the mark on and
    // can take it down.
    setLoading(true);
    // The row may be gone when the answer comes; the answer uses only the screen's services.
    auto done = [services](const CloudError &error) {
        setLoading(false);
        if (error) {
            services->ShowNotice(Localization::Text(QStringLiteral("MessageFailedDeleteDiagram")), QStringLiteral("OK"));
            return;
        }
        // Loading the gallery again rebuilds its list without the deleted entry; after a failure
        // the screen stays as it is.
        Engine::current()->LoadScene(QStringLiteral("Gallery"));
    };
    const bool sent = type == GalleryListType::UserBackup ? db->DeleteUserDiagram(target->ID, done)
                                                          : db->DeleteGlobalDiagram(target->ID, done);
    // If the request was not sent, the busy state is ended here instead of in the answer.
    if (!sent)
        setLoading(false);
}

// Saves nothing itself: the caller has already stored the change and passes in the result. Either
// way the list scene is loaded again, after a failure only once the notice's button is pressed.
void DiagramListViewItemController::saveAndReload(ListScreenServices &services, bool saved)
{
    // The rows may be gone by now (the answer came through a message box); only the engine is used.
    if (saved) {
        Engine::current()->LoadScene(QStringLiteral("List"));
        return;
    }
    services.ShowNotice(Localization::Text(QStringLiteral("ErrorSaveDiagram")), QStringLiteral("OK"),
                        [] { Engine::current()->LoadScene(QStringLiteral("List")); });
}

void DiagramListViewItemController::UserDownload_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm || !m_services || _type != GalleryListType::UserBackup)
        return;
    askDownload(m_services, _diagarm, GalleryListType::UserBackup);
}

// Used by the row's download buttons and by the viewer's, so it takes all it needs as arguments.
void DiagramListViewItemController::askDownload(const std::shared_ptr<ListScreenServices> &services,
                                                const DiagramPtr &source, GalleryListType type)
{
    if (type == GalleryListType::UserBackup) {
        // The number records the user's choice: 0 adds the backup as a new diagram, 1 overwrites
        // the local one with the same ID. Cancel has an empty callback and starts nothing.
        auto read = [services, source](int downloadType) {
            download(services, source, GalleryListType::UserBackup, downloadType);
        };
        services->ShowChoice(
            Localization::Text(QStringLiteral("MessageDownloadBackup")),
            Localization::Text(QStringLiteral("addNew")), Localization::Text(QStringLiteral("overwrite")),
            Localization::Text(QStringLiteral("cancel")), [read] { read(0); }, [read] { read(1); }, {});
        return;
    }
    // A stored diagram is already local, so there is nothing to download.
    if (type != GalleryListType::GlobalGallery)
        return;
    services->ShowQuestion(
        Localization::Text(QStringLiteral("MessageDownloadPublish")),
        Localization::Text(QStringLiteral("yes")), Localization::Text(QStringLiteral("no")),
        [services, source] { download(services, source, GalleryListType::GlobalGallery, 0); }, {});
}

void DiagramListViewItemController::GlobalDownload_OnClick()
{
    if (ListGameController::_ignoreAction || !_diagarm || !m_services || _type != GalleryListType::GlobalGallery)
        return;
    askDownload(m_services, _diagarm, GalleryListType::GlobalGallery);
}

void DiagramListViewItemController::download(const std::shared_ptr<ListScreenServices> &services,
                                             const DiagramPtr &source, GalleryListType type, int downloadType)
{
    DatabaseController *db = services->Database();
    if (!db)
        return;
    setLoading(true);
    // Type and choice travel with the request, so the answer is handled as the user decided then,
    // whatever the row shows by now.
    auto done = [services, source, type, downloadType](const CloudError &error, const QString &diagramJson) {
        // A read that fails ends the busy state with a message; nothing stored changes.
        if (error) {
            setLoading(false);
            services->ShowNotice(Localization::Text(error.messageKey), QStringLiteral("OK"));
            return;
        }
        Gallery_OnReadDiagramJsonFinished(services, source, type, downloadType, diagramJson);
    };
    // The result of the public read is not used; the comma expression makes that branch count as
    // sent, and ending the busy state is then left to its answer.
    const bool sent = type == GalleryListType::UserBackup ? db->ReadUserDiagramJson(source->ID, done)
                                                          : (db->ReadGlobalDiagramJson(source->ID, done), true);
    if (!sent)
        setLoading(false);
}

void DiagramListViewItemController::Gallery_OnReadDiagramJsonFinished(
    const std::shared_ptr<ListScreenServices> &services, const DiagramPtr &source, GalleryListType type,
    int downloadType, const QString &diagramJson)
{
    // The stored list may not have been read yet when the user comes from the gallery. Loading it
    // first keeps the existing diagrams in the list that is saved below; an empty one is made only
    // if loading leaves none.
    if (!ListCommon::_Diagrams)
        ListCommon::LoadDiagrams();
    if (!ListCommon::_Diagrams)
        ListCommon::_Diagrams.emplace();
    // The row's diagram stays as the gallery read it; the store gets its own entry.
    auto diagram = std::make_shared<Diagram>(*source);
    // The content was fetched separately and has to be attached before the entry is stored.
    diagram->DiagramJson = diagramJson;
    // Overwriting keeps the ID, which is how the local entry to replace is found. Otherwise a new
    // ID is given, so adding the same backup twice yields two separate diagrams and neither
    // touches the local original.
    if (type == GalleryListType::UserBackup && downloadType == 1) {
        ListCommon::ReplaceDiagraOfSameDiagramId(diagram);
    } else {
        diagram->ID = NewIdentifier();
        ListCommon::_Diagrams->push_back(diagram);
    }
    const bool saved = SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, diagram->ID);
    // The busy state ends before either outcome, so the failure notice does not appear with the
    // mark still showing.
    setLoading(false);
    if (!saved) {
        services->ShowNotice(Localization::Text(QStringLiteral("ErrorSaveDiagram")), QStringLiteral("OK"),
                             [] { Engine::current()->LoadScene(QStringLiteral("List")); });
        return;
    }
    Engine::current()->LoadScene(QStringLiteral("List"));
}

} // namespace relmap
