/*
 * Runs the list screen as a chain of delayed steps, each scheduling the next, so a step that
 * returned without doing so would leave the loading cover up. The order carries dependencies: the
 * account service exists before the account button is drawn, the ad helper before an interstitial
 * can be shown, and the first-start flag is cleared only after the prompt was chosen. Static
 * members carry run state from one screen to the next, while g_instance points static callers to
 * the screen now running. The header actions leave for other scenes, setting what the next scene
 * should show before loading it.
 */
#include "list/ListGameController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "list/AccountPanel.h"
#include "cloud/AccountService.h"
#include "list/DiagramListViewController.h"
#include "list/GalleryListType.h"
#include "list/KickCounter.h"
#include "list/ListLog.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/Settings.h"
#include "storage/ListCommon.h"

namespace relmap {

namespace {
ListGameController *g_instance = nullptr;

const QString kKickCountKey = QStringLiteral("AppKickCount");
// When the first start was (ISO 8601, UTC); absent for installs older than the key.
const QString kFirstUseKey = QStringLiteral("FirstUseAt");
} // namespace

ListGameController::ListGameController(std::shared_ptr<ListScreenServices> services)
    : m_services(std::move(services))
{
    Q_ASSERT(m_services);
    g_instance = this;
}

ListGameController::~ListGameController()
{
    // A newer list screen may have registered itself already; the comparison keeps the old one
    // from clearing that pointer.
    if (g_instance == this)
        g_instance = nullptr;
}

ListGameController *ListGameController::Instance()
{
    return g_instance;
}

void ListGameController::ResetForTests()
{
    _adHelper.reset();
    _isFirst = true;
    _ignoreAction = false;
    AccountPanel::_isOpen = false;
    AccountService::SetCurrent(nullptr);
    GallerySelection::_type = GalleryListType::GlobalGallery;
}

void ListGameController::OnDestroy()
{
    // Cleared here as well as in the destructor, so static calls stop reaching this screen as soon
    // as it is torn down.
    if (g_instance == this)
        g_instance = nullptr;
    m_services->ReleaseUnusedAssets();
}

DiagramListViewController *ListGameController::listView() const
{
    // Looked up on each call and not cached, so callers must handle null when the list object is
    // absent.
    GameObject *list = engine().FindByPath(QStringLiteral("MainCanvas/DiagramList"));
    return list ? list->GetComponent<DiagramListViewController>() : nullptr;
}

void ListGameController::setLoading(bool shown)
{
    if (_loading)
        _loading->SetActive(shown);
}

// ---- start sequence ----

void ListGameController::Start()
{
    Engine &e = engine();
    _headerMenu = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    _loading = e.FindByPath(QStringLiteral("Canvas/Loading"));
    _menuUser = e.FindByPath(QStringLiteral("Canvas/MenuUser"));
    setLoading(true);
    WaitSeconds(kSplashPollSeconds, [this] { StartProcess(); });
}

void ListGameController::StartProcess()
{
    if (m_services->IsSplashFinished())
        startLoadProc();
    else
        WaitSeconds(kSplashPollSeconds, [this] { StartProcess(); });
}

void ListGameController::startLoadProc()
{
    // A failed load does not stop the sequence: the question offers the inquiry page while the
    // next step is scheduled regardless.
    if (!ListCommon::LoadDiagrams()) {
        // The callback holds its own reference to the services and not this, so an answer given
        // after the screen is gone still works.
        auto services = m_services;
        m_services->ShowQuestion(
            Localization::Text(QStringLiteral("ErrorLoadDiagram")), Localization::Text(QStringLiteral("YES")),
            Localization::Text(QStringLiteral("NO")),
            [services] { services->OpenUrl(Localization::Text(QStringLiteral("InquiryUrl"))); }, {});
    }
    DelayMethod(kStepFrames, [this] { reloadDiagram(); });
}

void ListGameController::reloadDiagram()
{
    // A store that was never loaded shows as an empty list.
    if (auto *view = listView())
        view->UpdateListView(ListCommon::_Diagrams.value_or(DiagramList{}),
                             GalleryListType::NomalDiagramList);
    DelayMethod(kStepFrames, [this] { prepareAuthentication(); });
}

void ListGameController::prepareAuthentication()
{
    AccountService::EnsureCurrent();
    // Scheduled beside the next step, not as part of the chain: UpdateMenuUser schedules nothing
    // itself.
    DelayMethod(kStepFrames, [this] { UpdateMenuUser(); });
    DelayMethod(kStepFrames, [this] { prepareAds(); });
}

void ListGameController::prepareAds()
{
    // The helper is static, so later screens reuse it; if CreateAds returned null, the next screen
    // tries again.
    if (!_adHelper) {
        _adHelper = m_services->CreateAds();
        if (_adHelper) {
            _adHelper->SetAppId();
            _adHelper->RequestInterstitial();
        }
    }
    DelayMethod(kStepFrames, [this] { procRequestReview(); });
}

void ListGameController::procRequestReview()
{
    PrefsStore *prefs = PrefsStore::Instance();
    // This start is included: a stored 49 gives 50, which asks for a review. Without a preferences
    // store every start counts as 1.
    const int kick = (prefs ? prefs->GetInt(kKickCountKey, 0) : 0) + 1;
    if (prefs && !(prefs->SetInt(kKickCountKey, kick) && prefs->Save()))
        qCWarning(lcList).noquote() << "AppKickCount not stored:" << prefs->lastError();

    // The date is written only on start 1. An install with a stored count of 12 and no date
    // reaches 13 and never gets one.
    const QDateTime now = m_services->Now();
    if (prefs && kick == 1 && !prefs->HasKey(kFirstUseKey) &&
        !(prefs->SetString(kFirstUseKey, now.toString(Qt::ISODate)) && prefs->Save()))
        qCWarning(lcList).noquote() << "FirstUseAt not stored:" << prefs->lastError();
    const QDateTime firstUse =
        prefs ? QDateTime::fromString(prefs->GetString(kFirstUseKey), Qt::ISODate) : QDateTime();
    // The first day is a day from the first start, not the calendar date: begun at 10:00, it ends
    // at 10:00 the next day. An unreadable date counts as not the first day.
    const bool firstDay = firstUse.isValid() && now < firstUse.addDays(1);

    switch (KickCounter::PromptFor(kick, _isFirst, firstDay)) {
    case KickCounter::Prompt::Review:
        requestReview();
        Analytics::LogEvent(QStringLiteral("request_review"), {{QStringLiteral("timing"), kick}});
        break;
    case KickCounter::Prompt::Interstitial:
        if (_adHelper)
            _adHelper->ShowInterstitial();
        break;
    case KickCounter::Prompt::None:
        break;
    }
    DelayMethod(kStepFrames, [this] { checkBackend(); });
}

void ListGameController::checkBackend()
{
    // The answer may come after this screen is gone: it only writes the log.
    m_services->CheckBackendDependencies([](BackendStatus status) {
        if (status != BackendStatus::Available)
            qCCritical(lcList).noquote()
                << "Back-end dependencies not available:" << BackendStatusName(status);
    });
    // Scheduled without waiting for the answer, so a slow back end cannot hold up the list.
    DelayMethod(kStepFrames, [this] { finishLoadProc(); });
}

void ListGameController::finishLoadProc()
{
    _isFirst = false;
    setLoading(false);
    m_services->ReleaseUnusedAssets();
    const int count = ListCommon::_Diagrams ? int(ListCommon::_Diagrams->size()) : 0;
    Analytics::LogEvent(QStringLiteral("list_view"), {{QStringLiteral("count"), count}});
}

void ListGameController::requestReview()
{
    DelayMethod(1, [this] { requestReviewLocal(); });
}

void ListGameController::requestReviewLocal()
{
    auto services = m_services;
    m_services->ShowQuestion(Localization::Text(QStringLiteral("MessageRequestRate")),
                             Localization::Text(QStringLiteral("RateOk")),
                             Localization::Text(QStringLiteral("RateCancel")),
                             [services] { services->OpenUrl(Settings::Current().storePageUrl()); }, {});
}

// ---- header actions ----

void ListGameController::AddDiagram_OnClidk()
{
    if (_ignoreAction)
        return;
    Analytics::LogEvent(QStringLiteral("add_diagram"));
    auto diagram = std::make_shared<Diagram>();
    diagram->Category = Category::Private;
    if (!ListCommon::_Diagrams)
        ListCommon::_Diagrams.emplace();
    // The diagram joins the in-memory list before the editor is asked to open it by ID; nothing is
    // saved here.
    ListCommon::_Diagrams->push_back(diagram);
    ChangeDiagram(diagram->ID, true);
}

void ListGameController::EditDiagram_OnClick()
{
    if (_ignoreAction)
        return;
    if (auto *view = listView())
        view->ToggleEditMode();
}

void ListGameController::MenuUser_OnClick()
{
    OpenMenuUser(0);
}

void ListGameController::MenuGlobalGallery_OnClick()
{
    DestroyAd();
    GallerySelection::_type = GalleryListType::GlobalGallery;
    engine().LoadScene(QStringLiteral("Gallery"));
}

void ListGameController::MenuUserBackup_OnClick()
{
    DestroyAd();
    // The flag is static and outlives this screen; left true, it would make Add and Edit on the
    // next list screen return at once.
    _ignoreAction = false;
    GallerySelection::_type = GalleryListType::UserBackup;
    engine().LoadScene(QStringLiteral("Gallery"));
}

void ListGameController::ChangeDiagram(const QString &diagramID, bool isFirst)
{
    setLoading(true);
    // Two frames let the loading cover appear, and five more pass before the scene changes. The
    // request is placed before LoadScene so that it is waiting when the editor starts.
    DelayMethod(2, [this, diagramID, isFirst] {
        DestroyAd();
        DelayMethod(5, [this, diagramID, isFirst] {
            services().Opener().Request({diagramID, isFirst});
            engine().LoadScene(QStringLiteral("Diagram"));
        });
    });
}

void ListGameController::DestroyAd()
{
    AccountPanel::_isOpen = false;
}

// ---- account panel ----

void ListGameController::OpenMenuUser(int forceOpen)
{
    // Does nothing when no list screen is running or no panel was built.
    if (g_instance && g_instance->_accountPanel)
        g_instance->_accountPanel->OpenMenuUser(forceOpen);
}

void ListGameController::UpdateMenuUser()
{
    if (!_menuUser)
        return;
    auto *picture = _menuUser->GetComponent<Image>();
    if (!picture)
        return;
    picture->SetTexture(nullptr);
    const std::shared_ptr<AccountService> auth = AccountService::Current();
    // No account service counts as signed out.
    picture->SetTexture(auth && auth->isSignedIn() ? selectedUser : unselectUser);
}

} // namespace relmap
