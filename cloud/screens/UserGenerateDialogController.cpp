/*
 * Shows the account dialog and carries out its one button, which creates an account or changes the
 * signed-in one depending on _isNew. A press reads and checks the fields, then takes one of two
 * paths: confirm, generate() and name the new account, or edit() and send(), which starts one
 * request per changed value. Answers arrive later through callbacks, and the dialog may be gone by
 * then. They therefore hold a weak copy of m_alive and test it before they touch any member.
 */
#include "cloud/screens/UserGenerateDialogController.h"

#include "cloud/AccountService.h"
#include "cloud/AuthClient.h"
#include "cloud/screens/AccountLook.h"
#include "cloud/screens/UserCanvasController.h"
#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "list/ListScreenServices.h"

namespace relmap {

using namespace ListLook;
using AccountLook::Text;

// The flag is shared so that it can be tested without touching this object. A callback takes the
// dialog for gone when the weak pointer has expired or when the flag reads false.
UserGenerateDialogController::UserGenerateDialogController(UserCanvasController *panel, bool isNew)
    : _isNew(isNew), m_panel(panel), m_alive(std::make_shared<bool>(true))
{
}

UserGenerateDialogController::~UserGenerateDialogController()
{
    *m_alive = false;
}

// Lowering the flag here as well as in the destructor makes a late answer count as late from the
// moment the object is destroyed, even if the component's memory goes later.
void UserGenerateDialogController::OnDestroy()
{
    *m_alive = false;
}

UserGenerateDialogController *UserGenerateDialogController::Create(UserCanvasController *panel, bool isNew)
{
    // The tag is how Close_OnClick finds the dialog, so an earlier one is removed before a new one
    // takes the tag. This happens even when the header's layer is then missing and the result is
    // null.
    if (GameObject *old = GameObject::FindWithTag(QStringLiteral("DialogGenerateUser")))
        old->Destroy();
    // On the header's layer, above its panel; the message boxes stay above it.
    GameObject *layer = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    if (!layer)
        return nullptr;
    const QSizeF screen = layer->size();
    GameObject *root = GameObject::Create(QStringLiteral("DialogGenerateUser"), layer);
    root->SetTag(QStringLiteral("DialogGenerateUser"));
    root->SetRect(screen);
    root->SetAnchor(QPointF(0.5, 0.5));
    // The handlers below keep this plain pointer. They belong to children of root, the object that
    // carries the component.
    auto *dialog = root->AddComponent<UserGenerateDialogController>(panel, isNew);
    dialog->_camvasTransform = root;

    // The guard hangs from the bottom edge and is 300 units shorter than the layer: on a layer
    // 1920 high it covers the lower 1620 and leaves the top 300 undimmed.
    BoxLook dim;
    dim.fill = QColor(10, 20, 35, 150);
    // The header's busy indicator stays in sight above the dim.
    Box(QStringLiteral("Guard"), root, {screen.width(), screen.height() - 300}, {0.5, 0}, {0.5, 0}, {0, 0}, dim, [] {});
    const QPointF top{0.5, 1}, bottom{0.5, 0};
    GameObject *card = Box(QStringLiteral("Dialog"), root, {960, 1200}, top, top, {0, -360}, AccountLook::Card(), [] {});
    Box(QStringLiteral("Title"), card, {860, 90}, top, top, {0, -50},
        AccountLook::Title(Text(isNew ? "TitleGenerateUser" : "TitleEditUser")));
    // Rows step down by 140 from -170, and the note at -730 takes the slot after the last field. A
    // row added between them moves everything below it.
    dialog->_userId = AccountLook::Field(QStringLiteral("UserID"), card, -170, Text("MailAddress"), false, true);
    dialog->_userName = AccountLook::Field(QStringLiteral("UserName"), card, -310, Text("UserName"), false, false);
    dialog->_password = AccountLook::Field(QStringLiteral("Password"), card, -450,
                                           Text(isNew ? "Password" : "NewPasswordOptional"), true, false);
    dialog->_confirmPassword =
        AccountLook::Field(QStringLiteral("ConfirmPassword"), card, -590, Text("ConfirmPassword"), true, false);
    Box(QStringLiteral("Note"), card, {860, 120}, top, top, {0, -730},
        AccountLook::Note(Text(isNew ? "GenerateUserNote" : "EditUserNote")));
    dialog->_buttonGenerate = Box(QStringLiteral("Generate"), card, {860, 110}, bottom, bottom, {0, 170},
                                  AccountLook::Button(kAccent, Qt::white, Text(isNew ? "GenerateUser" : "SaveUser")),
                                  [dialog] { dialog->GenarateUser_OnClick(); });
    Box(QStringLiteral("CloseButton"), card, {860, 100}, bottom, bottom, {0, 50}, AccountLook::Quiet(Text("Close")),
        [dialog] { dialog->Close_OnClick(); });

    // Both password fields stay empty when editing, because edit() reads an empty password as
    // "keep the old one". Name and address are filled in, so that leaving them alone compares as
    // unchanged.
    if (!isNew)
        if (auto user = AccountService::EnsureCurrent().currentUser()) {
            dialog->_userId->SetTextWithoutNotify(user->email);
            dialog->_userName->SetTextWithoutNotify(user->displayName);
        }
    return dialog;
}

// Hiding the button while a request runs keeps a second press from starting the same work again.
// The busy state itself belongs to the list, which outlives the dialog.
void UserGenerateDialogController::updateLoading(bool isLoad)
{
    if (m_panel && m_panel->list())
        m_panel->list()->setLoading(isLoad);
    if (_buttonGenerate)
        _buttonGenerate->SetActive(!isLoad);
}

// This may end the component itself, so callers must not use members afterwards. The two places
// that call it after an answer go on only with a static method.
void UserGenerateDialogController::Close_OnClick()
{
    if (GameObject *dialog = GameObject::FindWithTag(QStringLiteral("DialogGenerateUser")))
        dialog->Destroy();
}

void UserGenerateDialogController::GenarateUser_OnClick()
{
    // Blanks at both ends are dropped from the passwords too: " abc " is checked and sent as
    // "abc".
    const QString email = _userId->text().trimmed();
    const QString name = _userName->text().trimmed();
    const QString password = _password->text().trimmed();
    const QString confirm = _confirmPassword->text().trimmed();
    if (!m_panel->user().CheckIdPass(email, name, password, confirm, _isNew))
        return;
    if (_isNew) {
        std::weak_ptr<bool> alive = m_alive;
        // The question is answered later, so address and password are the checked values from the
        // moment of the press. The fields are read again only for the name, and only once the flag
        // shows that the dialog still exists.
        m_panel->list()->services().ShowQuestion(
            Text("MessageConfirmCreateUser"), Text("yes"), Text("no"),
            [this, alive, email, password] {
                if (auto a = alive.lock(); a && *a)
                    generate(email, _userName->text().trimmed(), password);
            },
            {});
        return;
    }
    edit(email, name, password);
}

// Two requests in a row: the name goes out only after the account has been made, since it is
// stored in that account's profile. If either one fails, the busy state ends and the dialog stays
// open with its button back.
void UserGenerateDialogController::generate(const QString &email, const QString &, const QString &password)
{
    updateLoading(true);
    std::weak_ptr<bool> alive = m_alive;
    m_panel->user().GenerateUser(email, password, [this, alive](bool ok) {
        if (auto a = alive.lock(); !a || !*a) {
            return;
        }
        if (!ok)
            return updateLoading(false);
        // The name is read again: it is what the dialog shows now.
        m_panel->user().UpdateUserProfile(_userName->text().trimmed(), [this, alive](bool named) {
            if (auto a = alive.lock(); !a || !*a)
                return;
            updateLoading(false);
            if (named) {
                Close_OnClick();
                ListGameController::OpenMenuUser(2);
            }
        });
    });
}

void UserGenerateDialogController::edit(const QString &email, const QString &name, const QString &password)
{
    const std::optional<AccountUser> user = AccountService::EnsureCurrent().currentUser();
    if (!user)
        return;
    // A value counts as changed only if it differs from the stored one. With nothing changed and
    // no password typed, no request goes out and the dialog stays as it is.
    const bool nameChanged = name != user->displayName;
    const bool emailChanged = email != user->email;
    const bool passwordGiven = !password.isEmpty();
    if (!nameChanged && !emailChanged && !passwordGiven)
        return;
    AuthClient *auth = m_panel->user().auth();
    // The service changes an address or a password only after a recent sign-in: an older one is
    // renewed with the current password first, rather than refused after the request.
    if ((emailChanged || passwordGiven) && auth && auth->needsFreshSignIn()) {
        std::weak_ptr<bool> alive = m_alive;
        m_panel->RenewSignIn("MessageConfirmPasswordToChange", [this, alive, email, name, password] {
            if (auto a = alive.lock(); a && *a)
                send(email, name, password);
        });
        return;
    }
    send(email, name, password);
}

// Compares with the current user afresh, because a password prompt may have come between edit()
// and this call, and returns quietly if nobody is signed in any more.
void UserGenerateDialogController::send(const QString &email, const QString &name, const QString &password)
{
    const std::optional<AccountUser> user = AccountService::EnsureCurrent().currentUser();
    if (!user)
        return;
    std::weak_ptr<bool> alive = m_alive;
    UserController &account = m_panel->user();
    // Each answer arrives whether or not the dialog is still there; only the panel's busy state
    // and the failure boxes are left to it then.
    ListGameController *list = m_panel->list();
    // The list is captured on its own, so the late path needs nothing from the dialog or the
    // panel. Comparing it with Instance() comes before any use, as the list screen may have been
    // replaced meanwhile.
    auto done = [this, alive, list](bool ok) {
        if (auto a = alive.lock(); a && *a)
            return edited(ok);
        if (list && ListGameController::Instance() == list)
            list->setLoading(false);
    };
    const bool nameChanged = name != user->displayName;
    const bool emailChanged = email != user->email;
    const bool passwordGiven = !password.isEmpty();
    // The full count is set before the first request starts. With name and password changed it is
    // 2. Counting up request by request would let a very quick first answer bring it to 0 and end
    // the busy state too early.
    m_pending = int(nameChanged) + int(emailChanged) + int(passwordGiven);
    if (m_pending == 0)
        return;
    updateLoading(true);
    if (nameChanged)
        account.UpdateUserProfile(name, done);
    if (emailChanged)
        account.UpdateUserEmail(email, done);
    if (passwordGiven)
        account.UpdateUserPassword(password, done);
}

// With two requests out, a failure first takes m_pending from 2 to 1 and the list stays busy; a
// success after it brings 0, ends the busy state and closes the dialog. When the success comes
// first, the dialog closes at once and the other answer takes the late path in send().
void UserGenerateDialogController::edited(bool ok)
{
    --m_pending;
    updateLoading(m_pending > 0);
    if (ok) {
        Close_OnClick();
        ListGameController::OpenMenuUser(2);
    }
}

} // namespace relmap
