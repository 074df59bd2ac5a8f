/*
 * Builds the account panel and runs its sign-in, sign-out, password reset and account deletion.
 * Build makes two faces and a guard, all hidden; OpenMenuUser picks the face from the current user
 * and fades it together with the guard. The handlers pass the typed text to the shared
 * UserController and check m_alive in their callbacks before they touch the panel. Deletion goes
 * through two questions, a choice about the data and, for an old sign-in, a password prompt,
 * before deleteNow sends anything.
 */
#include "cloud/screens/UserCanvasController.h"

#include "cloud/CloudSession.h"
#include "cloud/screens/AccountLook.h"
#include "cloud/screens/PasswordPromptController.h"
#include "cloud/screens/UserGenerateDialogController.h"
#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "list/PanelFade.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"

namespace relmap {

using namespace ListLook;
using AccountLook::Text;

namespace {
constexpr qreal kHeaderHeight = 300;
} // namespace

// Callbacks hold m_alive weakly and test it twice: once the controller is destroyed the lock
// fails, and between OnDestroy and the destructor the lock still works but the value is false. A
// new callback that uses `this` after a wait needs both tests.
UserCanvasController::UserCanvasController(ListGameController *list)
    : m_list(list), m_user(std::make_shared<UserController>(CloudSession::Auth(), list->servicesPtr())),
      m_alive(std::make_shared<bool>(true))
{
}

UserCanvasController::~UserCanvasController()
{
    *m_alive = false;
}

void UserCanvasController::OnDestroy()
{
    *m_alive = false;
    // _isOpen belongs to the class, not to this object, so it would stay true after an open panel
    // went away with its screen.
    _isOpen = false;
}

AccountPanel *UserCanvasController::Build(GameObject *headerCanvas, ListGameController *list)
{
    const QSizeF screen = headerCanvas->size();
    GameObject *userCanvas = GameObject::Create(QStringLiteral("UserCanvas"), headerCanvas);
    userCanvas->SetRect(screen);
    userCanvas->SetAnchor(QPointF(0.5, 0.5));
    auto *panel = userCanvas->AddComponent<UserCanvasController>(list);

    BoxLook dim;
    dim.fill = QColor(10, 20, 35, 120);
    panel->_guard = Box(QStringLiteral("Guard"), userCanvas, screen, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, dim,
                        [] { ListGameController::OpenMenuUser(2); });
    // Taps on a panel stay on it.
    const auto keep = [] {};
    const QPointF top{0.5, 1}, bottom{0.5, 0};
    // Both faces hang from the top centre, 340 down: 300 for the header and a gap of 40.
    const QPointF below{0, -kHeaderHeight - 40};

    GameObject *in = Box(QStringLiteral("LoginBackground"), userCanvas, {920, 1010}, top, top, below,
                         AccountLook::Card(), keep);
    panel->_loginBackground = in;
    Box(QStringLiteral("Title"), in, {800, 90}, top, top, {0, -50}, AccountLook::Title(Text("AccountTitle")));
    BoxLook name = Label(40, kInk, true), email = Label(32, kSubInk);
    name.label = email.label = true;
    panel->_loginedUserName = Box(QStringLiteral("UserName"), in, {800, 70}, top, top, {0, -170}, name);
    panel->_loginedUserId = Box(QStringLiteral("UserID"), in, {800, 56}, top, top, {0, -250}, email);
    Box(QStringLiteral("BackupButton"), in, {760, 110}, top, top, {0, -360},
        AccountLook::Button(kAccent, Qt::white, Text("MenuUserBackup")), [list] { list->MenuUserBackup_OnClick(); });
    Box(QStringLiteral("EditUserButton"), in, {760, 100}, top, top, {0, -500},
        AccountLook::Quiet(Text("EditUser")), [panel] { panel->EditUser_OnClick(); });
    Box(QStringLiteral("LogoutButton"), in, {760, 100}, top, top, {0, -620},
        AccountLook::Quiet(Text("Logout")), [panel] { panel->Logout_OnClick(); });
    Box(QStringLiteral("DeleteUserButton"), in, {760, 80}, top, top, {0, -740},
        Label(30, kDanger, true), [panel] { panel->DeleteUser_OnClick(); });
    // Label is given no text, so the caption is set afterwards on the box found by its name.
    SetText(in->Find(QStringLiteral("DeleteUserButton")), Text("DeleteUser"));
    Box(QStringLiteral("CloseButton"), in, {760, 100}, bottom, bottom, {0, 50},
        AccountLook::Quiet(Text("Close")), [] { ListGameController::OpenMenuUser(2); });

    GameObject *out = Box(QStringLiteral("NotLoginBackground"), userCanvas, {920, 1150}, top, top, below,
                          AccountLook::Card(), keep);
    panel->_notLoginBackground = out;
    Box(QStringLiteral("Title"), out, {800, 90}, top, top, {0, -50}, AccountLook::Title(Text("SignInTitle")));
    Box(QStringLiteral("Note"), out, {800, 110}, top, top, {0, -150}, AccountLook::Note(Text("SignInNote")));
    panel->_userId = AccountLook::Field(QStringLiteral("UserID"), out, -290, Text("MailAddress"), false, true);
    panel->_password = AccountLook::Field(QStringLiteral("Password"), out, -430, Text("Password"), true, false);
    Box(QStringLiteral("SignInButton"), out, {800, 110}, top, top, {0, -580},
        AccountLook::Button(kAccent, Qt::white, Text("SignIn")), [panel] { panel->Login_OnClick(); });
    Box(QStringLiteral("ForgetPasswordButton"), out, {800, 70}, top, top, {0, -715}, Label(30, kAccent, true),
        [panel] { panel->ForgetPassword_OnClick(); });
    SetText(out->Find(QStringLiteral("ForgetPasswordButton")), Text("ForgetPassword"));
    Box(QStringLiteral("GenerateUserButton"), out, {800, 100}, top, top, {0, -820},
        AccountLook::Button(kDownload, Qt::white, Text("GenerateUser")), [panel] { panel->GenarateUser_OnClick(); });
    Box(QStringLiteral("CloseButton"), out, {800, 100}, bottom, bottom, {0, 50},
        AccountLook::Quiet(Text("Close")), [] { ListGameController::OpenMenuUser(2); });

    for (GameObject *face : {in, out})
        UpdateTouchArea(face);
    // With all three hidden, the first toggle in OpenMenuUser finds activeSelf false and opens the
    // panel.
    for (GameObject *hidden : {panel->_guard, in, out})
        hidden->SetActive(false);
    return panel;
}

// Makes the box on the first call and only resizes it later, so the call at each opening does not
// pile up boxes. The box hangs from the panel's top edge, which puts the extra height below: a
// card 1010 high gets a box of 1310.
void UserCanvasController::UpdateTouchArea(GameObject *panel)
{
    if (!panel)
        return;
    // An invisible box behind the panel's parts, reaching below it, that keeps presses there.
    GameObject *area = panel->Find(QStringLiteral("TouchArea"));
    const QSizeF size{panel->size().width(), panel->size().height() + kTouchMargin};
    if (!area) {
        area = Box(QStringLiteral("TouchArea"), panel, size, {0.5, 1}, {0.5, 1}, {0, 0}, BoxLook{}, [] {});
        // Later in the order the box would lie over the buttons and fields and take their taps.
        area->SetSiblingIndex(0);
    } else {
        area->SetSize(size);
    }
}

void UserCanvasController::setLoading(bool shown)
{
    if (m_list)
        m_list->setLoading(shown);
}

// A forceOpen of 1 opens, 2 closes, and other values toggle the face that fits the sign-in state.
// That state is read anew on each call: a close right after a sign-in picks the signed-in face as
// `panel`, and the form the user has just filled in is `other`, which is switched off without a
// fade.
void UserCanvasController::OpenMenuUser(int forceOpen)
{
    const std::optional<AccountUser> user = AccountService::EnsureCurrent().currentUser();
    GameObject *panel = user ? _loginBackground : _notLoginBackground;
    GameObject *other = user ? _notLoginBackground : _loginBackground;
    if (!panel)
        return;
    if (user) {
        SetText(_loginedUserId, user->email);
        SetText(_loginedUserName, user->displayName.isEmpty() ? Text("NoName") : user->displayName);
    }

    bool open = !panel->activeSelf();
    if (forceOpen == 1)
        open = true;
    else if (forceOpen == 2)
        open = false;

    // This flag changes at once, while _isOpen keeps its old value until the fade ends.
    ListGameController::_ignoreAction = open;
    if (other)
        other->SetActive(false);
    // A closing face is switched on too, so that there is something to fade out; the callback at
    // the end of the fade switches it off.
    panel->SetActive(true);
    // Until the fade-in ends the panel counts as closed, so a tap during it does not close it again.
    if (open)
        ListGameController::DestroyAd();
    PanelFade::Begin(panel, !open, kFadeSeconds, [panel, open] {
        panel->SetActive(open);
        AccountPanel::_isOpen = open;
    });
    if (GameObject *guard = _guard) {
        guard->SetActive(true);
        PanelFade::Begin(guard, !open, kFadeSeconds, [guard, open] { guard->SetActive(open); });
    }
    UpdateTouchArea(panel);
    if (m_list)
        m_list->UpdateMenuUser();
}

// ---- handlers ----

void UserCanvasController::Login_OnClick()
{
    const QString email = _userId ? _userId->text().trimmed() : QString();
    const QString password = _password ? _password->text().trimmed() : QString();
    // CheckIdPass shows its own box, so a failed check only has to return, before the loading sign
    // is up.
    if (!m_user->CheckIdPass(email, password))
        return;
    setLoading(true);
    std::weak_ptr<bool> alive = m_alive;
    // The callback shares the UserController, so the log entry can still read the account after
    // the panel is gone. The entry is therefore written before the test of m_alive, and only the
    // lines after that test use `this`.
    auto user = m_user;
    m_user->LoginUser(email, password, [this, alive, user](bool ok) {
        // The log names the account by its id once there is one, never by its address; a failed
        // sign-in is logged without one.
        const std::optional<AccountUser> now = ok && user->auth() ? user->auth()->currentUser() : std::nullopt;
        Analytics::LogEvent(QStringLiteral("login"),
                            now ? QVariantMap{{QStringLiteral("user_id"), now->userId}} : QVariantMap{});
        if (auto a = alive.lock(); !a || !*a)
            return;
        setLoading(false);
        if (ok) {
            // The password leaves the field once it has served, while the address stays for the
            // next sign-in. After a failure both stay, so the user can correct them.
            if (_password)
                _password->SetTextWithoutNotify(QString());
            OpenMenuUser(2);
        }
    });
}

void UserCanvasController::Logout_OnClick()
{
    // Sign-out goes before the panel call, because OpenMenuUser chooses its face by the current
    // user.
    m_user->Logout();
    OpenMenuUser(2);
    Analytics::LogEvent(QStringLiteral("logout"));
}

void UserCanvasController::GenarateUser_OnClick()
{
    OpenGenerateUserDialog(true);
    Analytics::LogEvent(QStringLiteral("generate_user"));
}

void UserCanvasController::EditUser_OnClick()
{
    OpenGenerateUserDialog(false);
    Analytics::LogEvent(QStringLiteral("edit_user"));
}

void UserCanvasController::OpenGenerateUserDialog(bool isNew)
{
    UserGenerateDialogController::Create(this, isNew);
}

void UserCanvasController::ForgetPassword_OnClick()
{
    const QString email = _userId ? _userId->text().trimmed() : QString();
    // An empty address gets a box from SendPasswordResetEmail but no callback, so a loading sign
    // put up for it would never be taken down.
    if (!email.isEmpty())
        setLoading(true);
    std::weak_ptr<bool> alive = m_alive;
    m_user->SendPasswordResetEmail(email, [this, alive](bool) {
        if (auto a = alive.lock(); a && *a)
            setLoading(false);
    });
    Analytics::LogEvent(QStringLiteral("forget_password_user"));
}

// First link of the deletion chain: this question, confirmDeleteMore, askDeleteData, deleteUser.
// "No" here or at the second question has an empty handler and ends the chain with nothing
// deleted.
void UserCanvasController::DeleteUser_OnClick()
{
    std::weak_ptr<bool> alive = m_alive;
    m_list->services().ShowDestructiveQuestion(
        Text("MessageConfirmDeleteUser"), Text("yes"), Text("no"),
        [this, alive] {
            if (auto a = alive.lock(); a && *a)
                // The first box closes in this frame; the second comes in the next.
                DelayMethod(1, [this] { confirmDeleteMore(); });
        },
        {});
    // The entry records the tap on the button, whatever the user answers.
    Analytics::LogEvent(QStringLiteral("delete_user"));
}

void UserCanvasController::confirmDeleteMore()
{
    std::weak_ptr<bool> alive = m_alive;
    m_list->services().ShowDestructiveQuestion(
        Text("MessageConfirmDeleteUserMore"), Text("yes"), Text("no"),
        [this, alive] {
            // The wait of one frame lets this box close before the next one opens, as after the
            // first question.
            if (auto a = alive.lock(); a && *a)
                DelayMethod(1, [this] { askDeleteData(); });
        },
        {});
}

// Both buttons go on to deleteUser and differ only in withData: true removes the backups and
// publications as well, false deletes the account alone.
void UserCanvasController::askDeleteData()
{
    // The backups and publications stay unless the user asks for them to go too.
    std::weak_ptr<bool> alive = m_alive;
    auto run = [this, alive](bool withData) {
        if (auto a = alive.lock(); a && *a)
            deleteUser(withData);
    };
    m_list->services().ShowQuestion(Text("MessageDeleteUserData"), Text("DeleteUserDataToo"), Text("KeepUserData"),
                                    [run] { run(true); }, [run] { run(false); });
}

void UserCanvasController::deleteUser(bool withData)
{
    // The session may have ended while the questions were open.
    if (!m_user->signedIn())
        return;
    // The service deletes an account only after a recent sign-in; nothing goes before that is sure.
    if (!m_user->auth() || !m_user->auth()->needsFreshSignIn())
        return deleteNow(withData);
    std::weak_ptr<bool> alive = m_alive;
    // withData travels in the callback, so the choice made earlier still holds after the password
    // prompt. If the prompt is closed instead, deleteNow does not run and both account and data
    // stay.
    RenewSignIn("MessageConfirmPasswordToDelete", [this, alive, withData] {
        if (auto a = alive.lock(); a && *a)
            deleteNow(withData);
    });
}

// There are two waits here, for the user's password and for the service's answer, and each has its
// own test of m_alive. The prompt has already closed itself when the first callback runs, so after
// a wrong password the user has to start the action again. `then` runs last, with the loading sign
// down, and may put it up again as deleteNow does.
void UserCanvasController::RenewSignIn(const char *noteKey, std::function<void()> then)
{
    std::weak_ptr<bool> alive = m_alive;
    auto *prompt = PasswordPromptController::Create(Text(noteKey), [this, alive, then](const QString &password) {
        if (auto a = alive.lock(); !a || !*a)
            return;
        setLoading(true);
        m_user->ReauthenticateUser(password, [this, alive, then](bool ok) {
            if (auto a = alive.lock(); !a || !*a)
                return;
            setLoading(false);
            if (ok)
                then();
        });
    });
    // Create gives null when the header layer is not found; then nothing is asked and `then` does
    // not run. The notice callback holds the services itself and does not use `this`, so it needs
    // no test of m_alive.
    if (prompt)
        prompt->notice = [services = m_list->servicesPtr()](const QString &key) {
            services->ShowNotice(Localization::Text(key), QStringLiteral("OK"));
        };
}

void UserCanvasController::deleteNow(bool withData)
{
    if (!m_user->signedIn())
        return;
    // Whatever ends the work with the panel still alive must take this sign down again: a session
    // that ended meanwhile, the answer to DeleteUser, an error from the data write, or a write
    // that was not sent. A new way out has to do the same.
    setLoading(true);
    std::weak_ptr<bool> alive = m_alive;
    auto services = m_list->servicesPtr();
    // The account step is a lambda because it has two callers: it runs at once when the data
    // stays, or from the answer to the data write. It holds the services itself, since its own
    // answer comes later still.
    auto account = [this, alive, services, withData] {
        // Signed out meanwhile (the service ended the session): nothing would answer.
        if (!m_user->signedIn()) {
            setLoading(false);
            return;
        }
        m_user->DeleteUser([this, alive, services, withData](const AuthOutcome &o) {
            if (auto a = alive.lock(); !a || !*a)
                return;
            setLoading(false);
            // A deleted account ends like a logout: signed out, panel closed, and a "logout" entry
            // in the log.
            if (o.ok())
                return Logout_OnClick();
            // Still signed in; the user learns what is gone and what is not.
            const QString why = o.code == QLatin1String("CREDENTIAL_TOO_OLD_LOGIN_AGAIN")
                                    ? QStringLiteral("MessageSignInAgainToDelete")
                                    : UserController::FailureKey(o, QStringLiteral("MessageCloudDenied"),
                                                                 QStringLiteral("MessageCloudUnconfirmed"));
            // With withData true this point is reached only after the data write went through, so
            // the box may say that the data is gone. A refused request then reads as the text of
            // "MessageUserNotDeletedDataDeleted", a space and the text of "MessageCloudDenied".
            services->ShowNotice(Text(withData ? "MessageUserNotDeletedDataDeleted" : "MessageUserNotDeleted") +
                                     QLatin1Char(' ') + Localization::Text(why),
                                 QStringLiteral("OK"));
        });
    };
    if (!withData)
        return account();
    // One write removes every backup and publication before the account goes; if it fails, both stay.
    auto db = std::shared_ptr<DatabaseController>(CloudSession::MakeDatabase([services](const QString &key) {
        services->ShowNotice(Localization::Text(key), QStringLiteral("OK"));
    }));
    // The callback holds db as well, because the local pointer ends with this function while the
    // answer is still on its way.
    const bool sent = db->DeleteEverythingOfUser([this, alive, db, services, account](const CloudError &error) {
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (error) {
            setLoading(false);
            services->ShowNotice(Text("MessageUserDataNotDeleted") + QLatin1Char(' ') + Localization::Text(error.messageKey),
                                 QStringLiteral("OK"));
            return;
        }
        account();
    });
    // No answer is awaited for a write that was not sent, so the account step does not run and the
    // account stays.
    if (!sent)
        setLoading(false);
}

} // namespace relmap
