/*
 * Runs the gallery screen: it dresses the header and background for the chosen list, then fetches
 * summaries page by page and hands the rows to the list view. Start asks for the first page, and
 * each answer is kept in m_last, which marks where the next request begins. More requests come
 * from scrolling near the end, from a page without a readable row, or from a change of order,
 * which starts over. m_reading keeps requests from overlapping, and m_alive drops answers that
 * come once the screen is gone.
 */
#include "cloud/screens/GalleryGameController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "list/DiagramListViewController.h"
#include "list/ListLook.h"
#include "list/ListScreenServices.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "ui/AdHelper.h"
#include "ui/BannerView.h"

#include <QLoggingCategory>

namespace relmap {

Q_LOGGING_CATEGORY(lcGallery, "relmap.gallery")

namespace {
const QColor kGlobalColor{197, 239, 247};
const QColor kBackupColor{223, 230, 233};
const QString kNewestFirstKey = QStringLiteral("GalleryNewestFirst");
} // namespace

GalleryGameController::GalleryGameController(std::shared_ptr<ListScreenServices> services,
                                             std::unique_ptr<DatabaseController> database,
                                             std::function<std::unique_ptr<AdHelper>()> makeAds)
    : m_services(std::move(services)), m_database(std::move(database)), m_makeAds(std::move(makeAds)),
      m_alive(std::make_shared<bool>(true))
{
}

GalleryGameController::~GalleryGameController()
{
    *m_alive = false;
}

void GalleryGameController::ResetForTests()
{
    // Both go together: Start requests a banner only when it has just made a helper, so with a
    // kept helper _bannerView would stay null.
    _bannerView = nullptr;
    _adHelper.reset();
}

void GalleryGameController::OnDestroy()
{
    *m_alive = false;
    // The banner is static and outlives this screen, so one still showing has to be hidden here.
    if (_bannerView)
        _bannerView->Hide();
    m_services->ReleaseUnusedAssets();
}

DiagramListViewController *GalleryGameController::listView() const
{
    GameObject *list = engine().FindByPath(QStringLiteral("MainCanvas/DiagramList"));
    return list ? list->GetComponent<DiagramListViewController>() : nullptr;
}

void GalleryGameController::setLoading(bool shown)
{
    if (_loading)
        _loading->SetActive(shown);
}

void GalleryGameController::Start()
{
    _type = GallerySelection::_type;
    _headerMenu = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    _loading = _headerMenu ? _headerMenu->Find(QStringLiteral("Loading")) : nullptr;
    setLoading(false);

    const bool global = _type == GalleryListType::GlobalGallery;
    if (_headerMenu)
        if (GameObject *icon = _headerMenu->Find(QStringLiteral("Header/Icon")))
            if (auto *image = icon->GetComponent<Image>())
                image->SetTexture(global ? IconGlobalGallery : IconUserBackup);
    ListLook::SetFill(engine().FindByPath(QStringLiteral("MainCanvas/Background")), global ? kGlobalColor : kBackupColor);
    ListLook::SetText(_headerMenu ? _headerMenu->Find(QStringLiteral("Header/Title")) : nullptr,
                      Localization::Text(QLatin1String(global ? "GalleryTitle" : "GalleryUserBackupTitle")));
    if (GameObject *empty = engine().FindByPath(QStringLiteral("MainCanvas/EmptyNote")))
        ListLook::SetText(empty, Localization::Text(QLatin1String(global ? "GalleryEmpty" : "BackupEmpty")));

    // The order has to be set before the first readNext below, as a listing keeps one order across
    // its pages.
    if (const PrefsStore *prefs = PrefsStore::Instance(); prefs && m_database)
        m_database->SetNewestFirst(prefs->GetInt(kNewestFirstKey, 0) != 0);
    showOrder();
    if (auto *view = listView()) {
        view->UpdateListView({}, _type);
        if (GameObject *empty = engine().FindByPath(QStringLiteral("MainCanvas/EmptyNote")))
            empty->SetActive(false); // until the first page says whether there is anything
        // m_last is empty until a first page has come, so scrolling asks for nothing before that.
        // The m_reading test keeps repeated scroll events from requesting the same page twice.
        view->_onNearEnd = [this] {
            if (!m_reading && m_last && !m_last->atEnd)
                readNext();
        };
    }
    readNext();

    if (GameObject *viewer = GameObject::FindWithTag(QStringLiteral("ImageViewer")))
        if (GameObject *background = viewer->Find(QStringLiteral("Background")))
            background->SetActive(false);
    // The helper is kept for the whole run, so a later visit reuses it and its banner. When
    // m_makeAds yields none, the next visit tries again.
    if (!_adHelper && m_makeAds) {
        _adHelper = m_makeAds();
        if (_adHelper) {
            _adHelper->SetAppId();
            _bannerView = _adHelper->RequestBanner(AdSize::Banner(), AdPosition::Top);
        }
    }
    if (_bannerView)
        _bannerView->Hide();
}

void GalleryGameController::readNext()
{
    m_reading = true;
    setLoading(true);
    // The lock fails once the controller is destroyed; the flag itself covers the time between
    // OnDestroy and the destructor.
    std::weak_ptr<bool> alive = m_alive;
    auto done = [this, alive](const CloudError &error, const SummaryPage &page) {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (error)
            return Gallery_OnReadDiagramSummariesFailed(error);
        Gallery_OnReadDiagramSummariesFinished(page);
    };
    // Null asks for the start of the list. m_last stays unchanged while the request runs, because
    // Order_OnClick returns early as long as m_reading is set.
    const SummaryPage *after = m_last ? &*m_last : nullptr;
    if (_type == GalleryListType::GlobalGallery) {
        m_database->ReadGlobalDiagramSummaries(-1, QString(), after, done);
        return;
    }
    // Signed out, the store has told the user to sign in; there is nothing to wait for.
    if (!m_database->ReadUserDiagramSummaries(after, done)) {
        // After a false return done is not called, so the flag is cleared here; left set, it would
        // block scrolling and the order button.
        m_reading = false;
        setLoading(false);
    }
}

void GalleryGameController::Gallery_OnReadDiagramSummariesFinished(const SummaryPage &page)
{
    // Has to be read before m_last is assigned below.
    const bool first = !m_last;
    m_reading = false;
    m_last = page;
    m_skipped += page.skipped;
    // Counts unreadable rows across page borders. A page with readable rows restarts the count at
    // those after its last readable one; a page with none adds to it. With pages of 20, a page
    // ending in 2 unreadable rows gives 2, and a following page of 20 unreadable ones gives 22;
    // the limit is 60.
    m_unreadableRun = page.diagrams.empty() ? m_unreadableRun + page.skipped : page.skippedAtEnd;
    // A page of rows seen before only (a server that ignores where a page starts) brings no more.
    if (page.diagrams.empty() && page.skipped == 0)
        m_last->atEnd = true;
    setLoading(false);
    _listDiagram.insert(_listDiagram.end(), page.diagrams.begin(), page.diagrams.end());
    if (page.skipped > 0)
        qCWarning(lcGallery) << page.skipped << "summaries could not be read and are not shown";
    auto *view = listView();
    if (!view)
        return;
    if (first) {
        view->UpdateListView(_listDiagram, _type);
    } else {
        view->AppendDiagrams(page.diagrams);
    }
    // However many rows in a row cannot be read, the reading ends: the next page is asked for at
    // once only while the run of unreadable rows stays short.
    if (m_unreadableRun >= kMaxUnreadableInARow) {
        m_last->atEnd = true;
        qCWarning(lcGallery) << m_unreadableRun << "summaries in a row could not be read; the reading stops";
        m_services->ShowNotice(Localization::Text(QStringLiteral("MessageGalleryUnreadable")), QStringLiteral("OK"));
        return;
    }
    // A page without readable rows does not lengthen the list, so scrolling cannot be relied on to
    // ask for more. Such a page has skipped at least one row if it gets here, so each round raises
    // m_unreadableRun and the chain ends at the limit.
    if (!m_last->atEnd && page.diagrams.empty())
        readNext();
}

void GalleryGameController::Gallery_OnReadDiagramSummariesFailed(const CloudError &error)
{
    // m_last is left as it was, so a later page is asked for again from the same place.
    m_reading = false;
    setLoading(false);
    // What was shown stays; the next scroll near the end tries again.
    if (!m_last)
        if (GameObject *empty = engine().FindByPath(QStringLiteral("MainCanvas/EmptyNote")))
            empty->SetActive(_listDiagram.empty());
    m_services->ShowNotice(Localization::Text(error.messageKey), QStringLiteral("OK"));
}

void GalleryGameController::Order_OnClick()
{
    // A page under way belongs to the order it was asked in.
    if (m_reading || !m_database)
        return;
    m_database->SetNewestFirst(!m_database->newestFirst());
    if (PrefsStore *prefs = PrefsStore::Instance()) {
        prefs->SetInt(kNewestFirstKey, m_database->newestFirst() ? 1 : 0);
        if (!prefs->Save())
            qCWarning(lcGallery) << "The gallery's order could not be kept:" << prefs->lastError();
    }
    showOrder();
    // The old position belongs to the other order. Without it readNext starts at the beginning,
    // and the next page counts as the first and replaces the list.
    m_last.reset();
    _listDiagram.clear();
    m_skipped = 0;
    m_unreadableRun = 0;
    if (auto *view = listView())
        view->UpdateListView({}, _type);
    readNext();
}

void GalleryGameController::showOrder()
{
    const bool newest = m_database && m_database->newestFirst();
    ListLook::SetText(_headerMenu ? _headerMenu->Find(QStringLiteral("Header/OrderButton")) : nullptr,
                      Localization::Text(QLatin1String(newest ? "GalleryOrderNewest" : "GalleryOrderOldest")));
}

void GalleryGameController::EditDiagram_OnClick()
{
    if (auto *view = listView())
        view->ToggleEditMode();
}

void GalleryGameController::BackScene_OnClicked()
{
    engine().LoadScene(QStringLiteral("List"));
}

} // namespace relmap
