#include "editor/GameController.h"

#include "editor/BackgroundController.h"
#include "editor/ClickControler.h"
#include "editor/CanvasFader.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/DiagramSharing.h"
#include "editor/EditorTags.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "pictures/TextureHelper.h"
#include "platform/Analytics.h"
#include "platform/AppVersion.h"
#include "platform/Localization.h"
#include "platform/PrefsStore.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"
#include "ui/AdHelper.h"
#include "ui/BannerView.h"
#include "ui/MessageHelper.h"

#include <QDebug>

namespace relmap {

namespace {

void defaultAsk(const QString &text, const QStringList &buttons,
                const std::vector<std::function<void()>> &actions)
{
    // The action list may be shorter than the button list: with two buttons and one action,
    // action(1) gives an empty function instead of reading past the end.
    auto action = [&actions](size_t i) { return i < actions.size() ? actions[i] : std::function<void()>(); };
    // Buttons after the second are dropped, and an empty list still gives a box with an OK button.
    if (buttons.size() >= 2)
        MessageHelper::Show(text, buttons[0], buttons[1], action(0), action(1));
    else
        MessageHelper::Show(text, buttons.value(0, QStringLiteral("OK")), action(0));
}

// Null when nothing carries the tag, so callers test the result before using it.
GameObject *childOfTag(const QString &tag, const QString &path)
{
    GameObject *o = GameObject::FindWithTag(tag);
    return o ? o->Find(path) : nullptr;
}

// The place becomes the parameter's key and the message its value.
void logError(const QString &place, const QString &message)
{
    Analytics::LogEvent(QStringLiteral("error_event"), {{place, message}});
}

} // namespace

GameController::GameController(DiagramOpening opening) : ask(defaultAsk), m_opening(std::move(opening)) {}
GameController::~GameController() = default;

GameController *GameController::Find()
{
    GameObject *o = GameObject::FindWithTag(EditorTags::GameController);
    return o ? o->GetComponent<GameController>() : nullptr;
}

void GameController::ResetForTests()
{
    _movingObject = false;
    _bannerView = nullptr;
    _adHelper.reset();
    ClickControler::_forceDisplayMenu = false;
    BackgroundController::ResetForTests();
}

void GameController::Start()
{
    _common = GetComponent<Common>();
    _camvasObjectsArea = GameObject::FindWithTag(EditorTags::ObjectsArea);
    _menuBackground = childOfTag(EditorTags::HeaderMenu, QStringLiteral("MenuBackground"));
    _loading = childOfTag(EditorTags::MainMenu, QStringLiteral("Loading"));
    _autoSaving = childOfTag(EditorTags::MainMenu, QStringLiteral("AutoSaving"));
    for (GameObject *indicator : {_loading, _autoSaving})
        if (indicator)
            indicator->SetActive(false);
    if (_menuBackground)
        if (GameObject *version = _menuBackground->Find(QStringLiteral("Version")))
            if (auto *text = version->GetComponent<Text>())
                text->SetText(Localization::Text(QStringLiteral("VersionLabel")).arg(AppVersion()));

    _backupTimeTrigger = Time::time() + kSaveInterval;
    if (_menuBackground)
        _menuBackground->SetActive(false);
    _movingObject = false;

    _mainDiagram = ListCommon::FindDiagram(m_opening.diagramID);
    if (_common)
        _common->edits().SetEntry(_mainDiagram);
    if (_mainDiagram && _common) {
        QString error;
        if (!JsonHelper::FromJson(_mainDiagram->DiagramJson, &error)) {
            // What was read is on screen, but saving it would replace the stored diagram with a part
            // of it: saving stays off until the diagram is opened again and reads whole.
            _saveBlocked = true;
            qCritical().noquote() << "The diagram" << _mainDiagram->ID << "cannot be read:" << error;
            logError(QStringLiteral("GameController.Start"), error);
            // The message box clears itself when it starts, later in this same first frame.
            DelayMethod(1, [this] {
                ask(Localization::Text(QStringLiteral("ErrorLoadDiagram")), {QStringLiteral("OK")}, {{}});
            });
        }
        // Drawn once, in this frame: the nodes are bound to the context as they are made, so the first
        // drawing is whole and the lines drawn after it are the ones that stay.
        _common->isForceUpdate = true;
    }
    DelayMethod(1, [this] { afterFirstFrame(); });
    requestBanner();
}

void GameController::afterFirstFrame()
{
    if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
        _background = bg->GetComponent<BackgroundController>();
    if (_background)
        _background->NeutralCanvas();
    if (_common) {
        if (m_opening.isNew)
            _common->OpenConfigDiagramDialog();
        if (PrefsStore *prefs = PrefsStore::Instance();
            prefs && prefs->GetInt(QStringLiteral("AppKickCount")) == 1)
            openHelpOnceSettingsClose();
    }
    Analytics::LogEvent(QStringLiteral("view_diagram"),
                        {{QStringLiteral("diagram_id"), _mainDiagram ? _mainDiagram->ID : QString()}});
}

// The help is read after the new diagram's settings, not on top of them.
void GameController::openHelpOnceSettingsClose()
{
    const GameObject *settings = engine().FindByPath(EditorTags::DialogConfigDiagram);
    if (settings && settings->activeInHierarchy() && !settings->isDestroyed()) {
        DelayMethod(1, [this] { openHelpOnceSettingsClose(); });
        return;
    }
    if (_common)
        _common->OpenHelpDialog();
}

// The helper and banner are static, so later editor starts reuse them. If the factory gives null,
// the next start asks it again.
void GameController::requestBanner()
{
    if (!_adHelper && _makeAdHelper) {
        _adHelper = _makeAdHelper();
        if (_adHelper) {
            _adHelper->SetAppId();
            _bannerView = _adHelper->RequestBanner(AdHelper::EditorBannerSize(engine().screenSize()),
                                                   AdPosition::Bottom);
        }
    }
    // Reached on every start, so a banner left from before is hidden as well as a new one.
    if (_bannerView)
        _bannerView->Hide();
}

void GameController::Update()
{
    if (!_periodicRunning && Time::time() > _backupTimeTrigger)
        startPeriodicSave();
}

// The save is put off by one frame so that the indicator can be drawn before the work starts, and
// the indicator goes a frame after it.
void GameController::startPeriodicSave()
{
    // One run at a time: the trigger only moves a frame after the run starts.
    _periodicRunning = true;
    if (_autoSaving)
        _autoSaving->SetActive(true);
    DelayMethod(1, [this] {
        const bool ok = saveDiagram(false);
        // A save held back by a dialog or a drag also counts as not ok, so it is tried again soon:
        // at time 50 the next run comes after 53 instead of 80.
        _backupTimeTrigger = Time::time() + (ok ? kSaveInterval : kRetryInterval);
        DelayMethod(1, [this] {
            if (_autoSaving)
                _autoSaving->SetActive(false);
            // Cleared only after the trigger has moved on; cleared earlier, Update would start
            // another run at once.
            _periodicRunning = false;
        });
    });
}

void GameController::OnApplicationFocus(bool hasFocus)
{
    // While leaving, leaveStep does the saving itself, with the thumbnail.
    if (!hasFocus && !_isLeaving)
        saveDiagram(false);
}

void GameController::OnApplicationQuit()
{
    // The last chance to keep the edits: not held back by an open dialog or a drag.
    if (!_isLeaving)
        save(false, false);
}

void GameController::OnDestroy()
{
    _movingObject = false;
}

// Finalizing is never held back, as the screen is about to close; other saves made through here
// are.
bool GameController::saveDiagram(bool isFinalize)
{
    return save(isFinalize, !isFinalize);
}

bool GameController::save(bool isFinalize, bool holdBack)
{
    if (savingBlocked() || !_common)
        return false;
    if (holdBack && (_common->IsOpenedDialog() || _movingObject))
        return false;
    const QString place = QStringLiteral("GameController.saveDiagram_") +
                          (isFinalize ? QStringLiteral("True") : QStringLiteral("False"));
    QString text, error;
    if (!JsonHelper::ToJson(&text, &error)) {
        logError(place, error);
        return false;
    }
    _mainDiagram->Name = _common->config().Title;
    _mainDiagram->DiagramJson = text;
    if (isFinalize) {
        _mainDiagram->Image = TextureHelper::GetResizedTexture(_screenImage, kThumbnailSize, kThumbnailSize);
        Analytics::LogEvent(QStringLiteral("save_diagram"),
                            {{QStringLiteral("diagram_id"), _mainDiagram->ID},
                             {QStringLiteral("person_count"), int(_common->GetPersonObjects().size())},
                             {QStringLiteral("relation_count"), int(_common->GetRelationObjects().size())},
                             {QStringLiteral("group_count"), int(_common->GetGroupObjects().size())}});
    }
    if (!ListCommon::_Diagrams)
        return false;
    return SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, _mainDiagram->ID);
}

// The flag makes further clicks do nothing. The selection and the menu are cleared away before the
// pause so that they are gone from the screen when leaveStep captures it.
void GameController::BackScene_OnClicked()
{
    if (_isLeaving)
        return;
    _isLeaving = true;
    if (_background)
        _background->NeutralCanvas();
    if (_common)
        _common->ClearAllObjectsSelect();
    if (_menuBackground)
        _menuBackground->SetActive(false);
    DelayMethod(kLeavePause, [this] { leaveStep(1); });
}

void GameController::leaveStep(int step)
{
    switch (step) {
    case 1:
        _screenImage = nullptr;
        LoadScreenshotAsSize(engine().screenSize().width(), engine().screenSize().width());
        DelayMethod(kLeavePause, [this] { leaveStep(2); });
        return;
    case 2:
        if (_loading)
            _loading->SetActive(true);
        DelayMethod(kLeavePause, [this] { leaveStep(3); });
        return;
    case 3: {
        // A diagram that could not be read is left as it is stored.
        const bool ok = savingBlocked() || saveDiagram(true);
        if (ok) {
            DelayMethod(kLeavePause * 2, [this] { engine().LoadScene(QStringLiteral("List")); });
            return;
        }
        if (_loading)
            _loading->SetActive(false);
        _isLeaving = false;
        ask(Localization::Text(QStringLiteral("ErrorSaveDiagram")),
            {Localization::Text(QStringLiteral("YES")), Localization::Text(QStringLiteral("NO"))},
            {[] { UrlOpener::Open(Localization::Text(QStringLiteral("InquiryUrl"))); }, {}});
        return;
    }
    default:
        return;
    }
}

// The odd spare row ends up above the crop: for a height of 1080 from 1921 rows, yFromBottom is
// 841 / 2 = 420 and top is 1921 - 420 - 1080 = 421.
QImage GameController::CropMiddle(const QImage &screen, int width, int height)
{
    const int x = (screen.width() - width) / 2;
    const int yFromBottom = (screen.height() - height) / 2;
    const int top = screen.height() - yFromBottom - height;
    return screen.copy(x, top, width, height);
}

void GameController::LoadScreenshotAsSize(int width, int height)
{
    AtEndOfFrame([this, width, height] {
        if (DiagramSharing::_thumbnail)
            if (const QImage nodes = DiagramSharing::_thumbnail(QSize(width, height)); !nodes.isNull()) {
                _screenImage = Texture2D::FromImage(nodes);
                return;
            }
        const QImage screen = engine().RenderToImage();
        if (screen.isNull() || width <= 0 || height <= 0 || width > screen.width() ||
            height > screen.height()) {
            _screenImage = nullptr;
            logError(QStringLiteral("GameController.LoadScreenshotAsSize"),
                     QStringLiteral("The screen cannot be captured at %1 x %2.").arg(width).arg(height));
            return;
        }
        _screenImage = Texture2D::FromImage(CropMiddle(screen, width, height));
    });
}

void GameController::ExpandMenu_OnClicked()
{
    if (!_menuBackground)
        return;
    // Read before the panel is activated below, since afterwards it would always say the menu is
    // open. The panel has to be active for the fade in both directions; the callback then sets its
    // final state.
    const bool show = !_menuBackground->activeSelf();
    _menuBackground->SetActive(true);
    GameObject *panel = _menuBackground;
    CanvasFader::Begin(panel, !show, 0.2f, true, [panel, show] { panel->SetActive(show); });
}

void GameController::Link_OnClicked()
{
    UrlOpener::Open(Settings::Current().makerSiteUrl());
    // With no diagram open the event carries an empty ID.
    Analytics::LogEvent(QStringLiteral("to_link_morvessa_com"),
                        {{QStringLiteral("diagram_id"), _mainDiagram ? _mainDiagram->ID : QString()}});
}

void GameController::AppReview_OnClicked()
{
    UrlOpener::Open(Settings::Current().storePageUrl());
}

void GameController::Help_OnClicked()
{
    if (_common)
        _common->OpenHelpDialog();
    Analytics::LogEvent(QStringLiteral("to_help"),
                        {{QStringLiteral("diagram_id"), _mainDiagram ? _mainDiagram->ID : QString()}});
}

void GameController::Inquiry_OnClicked()
{
    // This address comes from the localized texts, so it can differ by language, unlike the two
    // taken from Settings.
    UrlOpener::Open(Localization::Text(QStringLiteral("InquiryUrl")));
    Analytics::LogEvent(QStringLiteral("to_inquiry"),
                        {{QStringLiteral("diagram_id"), _mainDiagram ? _mainDiagram->ID : QString()}});
}

} // namespace relmap
