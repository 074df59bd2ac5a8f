/*
 * Checks what the user typed, passes account requests to the AuthClient and turns the outcomes
 * into message boxes and a result for the caller. The static checks give a message key, and the
 * CheckIdPass overloads show it. Requests go out only after a test for the client or for a
 * signed-in user, since m_auth may be null. Their callbacks capture the services and the caller's
 * `done` instead of `this`, and show a box before they call `done`.
 */
#include "cloud/screens/UserController.h"

#include "cloud/AuthClient.h"
#include "cloud/DatabaseController.h"
#include "list/ListScreenServices.h"
#include "platform/Localization.h"

#include <QLoggingCategory>

namespace relmap {

Q_LOGGING_CATEGORY(lcAccounts, "relmap.accounts")

namespace {
const QString kOk = QStringLiteral("OK");

// Answers may come after the screen that asked is gone: they hold the services, never the controller.
void tell(const std::shared_ptr<ListScreenServices> &services, const QString &key, const QString &suffix = {})
{
    if (services)
        services->ShowNotice(Localization::Text(key) + suffix, kOk, {});
}

// The key for a sign-in or sign-up that did not go through.
QString signInFailure(const AuthOutcome &o)
{
    // A refusal is put down to the input and a cancelled request gets the general message; the
    // kinds Failed and SignedOut keep their own keys from FailureKey.
    return UserController::FailureKey(o, QStringLiteral("MessageFailedLoginByInput"), QStringLiteral("MessageFailedLogin"));
}

// Goes to the log only, since an unsent mail does not undo the account. An outcome without a code
// is logged as "no answer".
void logVerification(const AuthOutcome &o)
{
    if (!o.ok())
        qCWarning(lcAccounts).noquote() << "The verification mail was not sent:"
                                        << (o.code.isEmpty() ? QStringLiteral("no answer") : o.code);
}
} // namespace

UserController::UserController(std::shared_ptr<AuthClient> auth, std::shared_ptr<ListScreenServices> services)
    : m_auth(std::move(auth)), m_services(std::move(services))
{
}

QString UserController::FailureKey(const AuthOutcome &o, const QString &refused, const QString &cancelled)
{
    switch (o.kind) {
    case AuthOutcome::Kind::Refused:
        return refused;
    case AuthOutcome::Kind::Failed:
        return QStringLiteral("MessageAccountServiceFailed");
    case AuthOutcome::Kind::SignedOut:
        return QStringLiteral("MessagePleaseLogin");
    case AuthOutcome::Kind::Cancelled:
    case AuthOutcome::Kind::Done:
        break;
    }
    // Done ends up here too, but the callers ask for a key only after a failure. Without a default
    // case, a compiler that checks enum switches can point out a kind added later.
    return cancelled;
}

// The order of the checks decides the message: with both fields empty the user is told about the
// address first. AccountProblem starts with the passwords instead.
QString UserController::SignInProblem(const QString &userId, const QString &password)
{
    if (userId.trimmed().isEmpty())
        return QStringLiteral("MessageNotUserID");
    if (password.trimmed().isEmpty())
        return QStringLiteral("MessageNotPassword");
    return {};
}

QString UserController::AccountProblem(const QString &userId, const QString &userName, const QString &password,
                                       const QString &confirmPassword, bool isNew)
{
    // The passwords are compared trimmed, just as they are sent. When editing, two empty fields
    // pass, but "abc" with an empty confirmation gives "MessageNotSamePassword"; a field of blanks
    // counts as empty.
    const QString p = password.trimmed(), c = confirmPassword.trimmed();
    if (isNew && p.isEmpty())
        return QStringLiteral("MessageNotPassword");
    if ((!p.isEmpty() || !c.isEmpty()) && p != c)
        return QStringLiteral("MessageNotSamePassword");
    if (userId.trimmed().isEmpty())
        return QStringLiteral("MessageNotUserID");
    if (userName.trimmed().isEmpty())
        return QStringLiteral("MessageNotUserName");
    return {};
}

void UserController::notice(const QString &key, const QString &suffix)
{
    tell(m_services, key, suffix);
}

// Tells only that there is a client, not that the service can be reached.
bool UserController::ready() const
{
    return bool(m_auth);
}

bool UserController::signedIn() const
{
    return m_auth && m_auth->isSignedIn();
}

bool UserController::CheckIdPass(const QString &userId, const QString &password)
{
    const QString problem = SignInProblem(userId, password);
    if (!problem.isEmpty())
        notice(problem);
    return problem.isEmpty();
}

bool UserController::CheckIdPass(const QString &userId, const QString &userName, const QString &password,
                                 const QString &confirmPassword, bool isNew)
{
    const QString problem = AccountProblem(userId, userName, password, confirmPassword, isNew);
    if (!problem.isEmpty())
        notice(problem);
    return problem.isEmpty();
}

// Without a client, `done` runs before this call returns, so the caller must have its state ready
// first, as Login_OnClick does with the loading sign.
void UserController::LoginUser(const QString &userId, const QString &password, Done done)
{
    if (!ready()) {
        notice(QStringLiteral("MessageAccountsUnavailable"));
        return done(false);
    }
    m_auth->SignIn(userId.trimmed(), password.trimmed(), [services = m_services, done](const AuthOutcome &o) {
        if (!o.ok())
            tell(services, signInFailure(o));
        done(o.ok());
    });
}

void UserController::GenerateUser(const QString &userId, const QString &password, Done done)
{
    if (!ready()) {
        notice(QStringLiteral("MessageAccountsUnavailable"));
        return done(false);
    }
    // The callback shares the client, so it can ask for the verification mail even when the
    // controller is gone. Success is reported without waiting for that mail.
    m_auth->SignUp(userId.trimmed(), password.trimmed(), [services = m_services, client = m_auth, done](const AuthOutcome &o) {
        if (!o.ok()) {
            tell(services, signInFailure(o));
            return done(false);
        }
        client->SendEmailVerification(logVerification);
        done(true);
    });
}

// With nobody signed in, `done` is not called, so a caller must not rely on it to take down a
// loading sign. The same holds for the other operations that test signedIn().
void UserController::UpdateUserProfile(const QString &userName, Done done)
{
    if (!signedIn())
        return;
    m_auth->UpdateDisplayName(userName.trimmed(), [services = m_services, done](const AuthOutcome &o) {
        // The three updates share one message key; the suffix tells the user which of them failed.
        if (!o.ok())
            tell(services, QStringLiteral("MessageFailedUpdate"), QStringLiteral("(Profile)"));
        done(o.ok());
    });
}

void UserController::UpdateUserEmail(const QString &email, Done done)
{
    if (!signedIn())
        return;
    m_auth->UpdateEmail(email.trimmed(), [services = m_services, done](const AuthOutcome &o) {
        if (!o.ok())
            tell(services, QStringLiteral("MessageFailedUpdate"), QStringLiteral("(E-mail)"));
        done(o.ok());
    });
}

void UserController::UpdateUserPassword(const QString &password, Done done)
{
    if (!signedIn())
        return;
    m_auth->UpdatePassword(password.trimmed(), [services = m_services, done](const AuthOutcome &o) {
        if (!o.ok())
            tell(services, QStringLiteral("MessageFailedUpdate"), QStringLiteral("(Password)"));
        done(o.ok());
    });
}

void UserController::SendEmailVerification(Done done)
{
    if (!signedIn())
        return;
    m_auth->SendEmailVerification([done](const AuthOutcome &o) {
        logVerification(o);
        done(o.ok());
    });
}

void UserController::SendPasswordResetEmail(const QString &emailAddress, Done done)
{
    const QString email = emailAddress.trimmed();
    if (email.isEmpty()) {
        notice(QStringLiteral("MessageNotUserID"));
        return;
    }
    if (!ready()) {
        notice(QStringLiteral("MessageAccountsUnavailable"));
        return done(false);
    }
    // Every end is told: the user waits for a mail that may never come otherwise.
    m_auth->SendPasswordResetEmail(email, [services = m_services, done](const AuthOutcome &o) {
        // `failed` stands for both a refusal and a cancelled request. A transport failure is
        // looked at first and gets its own message, so FailureKey decides only when the transport
        // reports None.
        const QString failed = QStringLiteral("MessageFailedSendPasswordResetEmail");
        tell(services, o.ok()                              ? QStringLiteral("MessageSendPasswordResetEmail")
                       : o.transport != HttpFailure::None ? CloudMessageFor(o.transport, 0)
                                                          : FailureKey(o, failed, failed));
        done(o.ok());
    });
}

void UserController::ReauthenticateUser(const QString &password, Done done)
{
    if (!signedIn())
        return;
    // The address comes from the session, not from the user, so the password is tried against the
    // account that is signed in.
    m_auth->Reauthenticate(m_auth->currentUser()->email, password.trimmed(), [services = m_services, done](const AuthOutcome &o) {
        if (!o.ok())
            tell(services, signInFailure(o));
        done(o.ok());
    });
}

void UserController::DeleteUser(std::function<void(const AuthOutcome &)> done)
{
    if (!signedIn())
        return;
    // The whole outcome goes back instead of a bool, because deleteNow picks its message by the
    // code and the kind.
    m_auth->DeleteAccount(std::move(done));
}

void UserController::Logout()
{
    if (m_auth)
        m_auth->SignOut();
}

} // namespace relmap
