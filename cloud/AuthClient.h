#pragma once

#include "cloud/AccountService.h"
#include "cloud/CloudHttp.h"
#include "cloud/SessionVault.h"

#include <QJsonObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace relmap {

// Where the hosted authentication service answers: the accounts and token bases of the settings and
// the project's API key.
struct AuthEndpoints
{
    QString accountsBaseUrl; // up to "/v1/accounts:<operation>"
    QString tokenBaseUrl;    // up to "/v1/token"
    QString apiKey;
};

// How an account request ended.
struct AuthOutcome
{
    enum class Kind {
        Done,
        Cancelled, // no answer: offline, timed out, cut off, or an answer that is not the service's
        Refused,   // the service answered with an error code about the request
        Failed,    // the service answered that it failed itself (a server error)
        SignedOut, // the request needs a user and none is signed in
    };
    Kind kind = Kind::Done;
    // The service's code ("EMAIL_EXISTS", "INVALID_LOGIN_CREDENTIALS", ...), without its detail.
    QString code;
    HttpFailure transport = HttpFailure::None;

    bool ok() const { return kind == Kind::Done; }
    static AuthOutcome Done() { return {}; }
};

// The error code of a service answer: {"error":{"message":"CODE : detail", ...}}; empty when the
// body is not that form.
QString AuthErrorCode(const QByteArray &body);

// The client of the hosted authentication service's REST form (accounts and secure token). It holds
// the signed-in user and their tokens, keeps the session in a vault for the next run, and hands out
// an ID token that is refreshed shortly before it expires. Tokens and passwords are never logged.
class AuthClient : public AccountService
{
public:
    using Done = std::function<void(const AuthOutcome &)>;
    using TokenDone = std::function<void(const AuthOutcome &, const QString &idToken)>;
    using Clock = std::function<qint64()>; // milliseconds since the epoch

    // An ID token this close to its end is refreshed before use.
    static constexpr qint64 kRefreshMarginMs = 5 * 60 * 1000;
    // How recent a sign-in the service asks for before it deletes an account, as the hosted one does.
    static constexpr qint64 kRecentSignInMs = 5 * 60 * 1000;

    AuthClient(CloudHttp &http, AuthEndpoints endpoints, std::unique_ptr<SessionVault> vault,
               Clock clock = {});

    std::optional<AccountUser> currentUser() const override;
    bool emailVerified() const { return m_emailVerified; }

    // Signs in with the session the vault kept, refreshing its token; done is told how it went.
    void Restore(Done done);

    void SignIn(const QString &email, const QString &password, Done done);
    // Creates the account; the service signs the new user in.
    void SignUp(const QString &email, const QString &password, Done done);
    void SignOut();
    void SendEmailVerification(Done done);
    void SendPasswordResetEmail(const QString &email, Done done);
    void UpdateDisplayName(const QString &name, Done done);
    void UpdateEmail(const QString &email, Done done);
    void UpdatePassword(const QString &password, Done done);
    void DeleteAccount(Done done);
    void Reauthenticate(const QString &email, const QString &password, Done done);

    // Whether the sign-in is too old for the service to delete the account in the next minute (the
    // time of the sign-in is read from the ID token); a user signed in again first is not refused.
    bool needsFreshSignIn() const;
    void setRecentSignInWindowMs(qint64 ms) { m_recentSignInMs = ms; }

    // A valid ID token of the signed-in user, refreshed first when it is about to expire.
    void WithIdToken(TokenDone done);
    // Forces a refresh (after the database refused a token that looked valid).
    void RefreshNow(TokenDone done);

    // Told when the service refuses the session (account deleted or disabled, password changed
    // elsewhere): the user is signed out before it is called.
    std::function<void()> onSessionLost;

    const AuthEndpoints &endpoints() const { return m_endpoints; }
    SessionVault &vault() { return *m_vault; }

private:
    struct Session
    {
        QString userId;
        QString email;
        QString displayName;
        QString idToken;
        QString refreshToken;
        qint64 expiresAtMs = 0;
    };

    // Answers Done only for the service's answer of the operation's kind.
    void post(const QString &operation, const QJsonObject &body, std::function<void(const AuthOutcome &, const QJsonObject &)> answer);
    void refresh(TokenDone done);
    void takeTokens(const QJsonObject &answer, bool tokenForm);
    void signInWith(const QString &operation, const QString &email, const QString &password, Done done);
    // Runs an operation that needs the signed-in user's fresh ID token.
    void withUser(Done done, std::function<void(const QString &idToken)> run);
    void update(QJsonObject body, Done done);
    void sendUpdate(QJsonObject body, const QString &idToken, bool mayRetry, Done done);
    void nextUpdate();
    void store();
    void lose();
    qint64 now() const;

    CloudHttp &m_http;
    AuthEndpoints m_endpoints;
    std::unique_ptr<SessionVault> m_vault;
    Clock m_clock;
    std::optional<Session> m_session;
    bool m_emailVerified = false;
    // Callers waiting for the refresh under way; one request serves them all.
    std::vector<TokenDone> m_waiting;
    // Bumped on sign-in and sign-out, so answers meant for an earlier session are dropped.
    int m_generation = 0;
    // Account changes go one at a time: a new address or password revokes the tokens another change
    // still in flight was sent with, and its refresh would then end the session.
    std::deque<std::function<void()>> m_updates;
    bool m_updating = false;
    qint64 m_recentSignInMs = kRecentSignInMs;
};

} // namespace relmap
