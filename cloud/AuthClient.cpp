/*
 * Talks to the hosted authentication service over HTTP and holds one signed-in session in memory,
 * with a copy for the next run in the vault. Account requests go through post, which sorts each
 * reply into an AuthOutcome before the operation sees it; token refreshes go through refresh,
 * where callers that come together share one request. Answers that carry tokens pass through
 * takeTokens and then store. A generation number, raised on sign-in and sign-out, lets late
 * answers be recognised. Changes of address, name and password wait in a queue so that one ends
 * before the next begins.
 */
#include "cloud/AuthClient.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>

namespace relmap {

Q_LOGGING_CATEGORY(lcAuth, "relmap.cloud.auth")

namespace {
const QByteArray kJson = "application/json";

// Codes of the token endpoint that mean the session is over for good.
bool endsSession(const QString &code)
{
    // A refresh refused with one of these codes signs the user out; any other refusal leaves the
    // session in place and goes to the waiting callers.
    return code == QLatin1String("TOKEN_EXPIRED") || code == QLatin1String("USER_NOT_FOUND") ||
           code == QLatin1String("USER_DISABLED") || code == QLatin1String("INVALID_REFRESH_TOKEN") ||
           code == QLatin1String("INVALID_ID_TOKEN") || code == QLatin1String("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
}

// The kind the service names in its answer to each accounts operation.
QString kindOf(const QString &operation)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("signUp"), QStringLiteral("identitytoolkit#SignupNewUserResponse")},
        {QStringLiteral("signInWithPassword"), QStringLiteral("identitytoolkit#VerifyPasswordResponse")},
        {QStringLiteral("sendOobCode"), QStringLiteral("identitytoolkit#GetOobConfirmationCodeResponse")},
        {QStringLiteral("update"), QStringLiteral("identitytoolkit#SetAccountInfoResponse")},
        {QStringLiteral("delete"), QStringLiteral("identitytoolkit#DeleteAccountResponse")},
        {QStringLiteral("lookup"), QStringLiteral("identitytoolkit#GetAccountInfoResponse")},
    };
    // An operation missing from the table gives an empty kind, which outcomeOf takes as no check
    // at all, so a new operation needs its entry here.
    return kinds.value(operation);
}

// expectedKind: the "kind" a success answer must name; empty for the token endpoint, which names none.
AuthOutcome outcomeOf(const HttpReply &reply, const QString &expectedKind, QJsonObject *object)
{
    if (!reply.answered())
        return {AuthOutcome::Kind::Cancelled, {}, reply.failure};
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parsed);
    if (reply.ok()) {
        // A login page, a proxy's guess or a cut answer proves nothing.
        if (parsed.error != QJsonParseError::NoError || !doc.isObject() ||
            (!expectedKind.isEmpty() && doc.object().value(QLatin1String("kind")).toString() != expectedKind))
            return {AuthOutcome::Kind::Cancelled, QStringLiteral("BAD_ANSWER"), HttpFailure::None};
        *object = doc.object();
        return AuthOutcome::Done();
    }
    // The order of the remaining cases matters. A 503 is Failed with the code in its body or else
    // HTTP_503, a 404 with an HTML page is Cancelled with HTTP_404, and a 400 naming EMAIL_EXISTS
    // is Refused with that code. Refused can lead to a sign-out or a retry, so a proxy's page must
    // not reach it.
    const QString code = AuthErrorCode(reply.body);
    // A server error is the service's own failure, whatever its form says: never the user's input.
    if (reply.status >= 500)
        return {AuthOutcome::Kind::Failed, code.isEmpty() ? QStringLiteral("HTTP_%1").arg(reply.status) : code,
                HttpFailure::None};
    if (code.isEmpty()) // a proxy's page
        return {AuthOutcome::Kind::Cancelled, QStringLiteral("HTTP_%1").arg(reply.status), HttpFailure::None};
    return {AuthOutcome::Kind::Refused, code, HttpFailure::None};
}

// The time of the sign-in an ID token stands for, in seconds since the epoch; 0 when unknown.
qint64 authTimeOf(const QString &idToken)
{
    // An ID token is a JWT: three parts joined by dots, the middle one JSON in base64url. A part
    // that does not parse or a missing auth_time ends in 0.
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return 0;
    const auto payload = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
                                                        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (!payload)
        return 0;
    return qint64(QJsonDocument::fromJson(*payload).object().value(QLatin1String("auth_time")).toDouble());
}

qint64 expiresIn(const QJsonValue &value)
{
    // A number in the token form, a string in the accounts form.
    const qint64 seconds = value.isString() ? value.toString().toLongLong() : qint64(value.toDouble());
    // A missing, unreadable, zero or negative lifetime counts as one hour, so a token is not taken
    // as expired the moment it arrives.
    return seconds > 0 ? seconds : 3600;
}
} // namespace

QString AuthErrorCode(const QByteArray &body)
{
    // A body that is not a JSON object gives an empty code, which outcomeOf reads as an error page
    // from something other than the service.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return {};
    const QJsonValue error = doc.object().value(QLatin1String("error"));
    QString message;
    if (error.isObject())
        message = error.toObject().value(QLatin1String("message")).toString();
    else if (error.isString()) // the token endpoint's older form
        message = error.toString();
    // "CODE : detail"; the detail may itself hold colons.
    const qsizetype cut = message.indexOf(QLatin1String(" : "));
    // For example "WEAK_PASSWORD : at least 6 characters" is cut to WEAK_PASSWORD; a message
    // without the separator is taken whole.
    return (cut >= 0 ? message.left(cut) : message).trimmed();
}

AuthClient::AuthClient(CloudHttp &http, AuthEndpoints endpoints, std::unique_ptr<SessionVault> vault, Clock clock)
    : m_http(http), m_endpoints(std::move(endpoints)), m_vault(std::move(vault)), m_clock(std::move(clock))
{
}

qint64 AuthClient::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

std::optional<AccountUser> AuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return AccountUser{m_session->userId, m_session->email, m_session->displayName};
}

void AuthClient::post(const QString &operation, const QJsonObject &body,
                      std::function<void(const AuthOutcome &, const QJsonObject &)> answer)
{
    // The operation signUp, for example, gives the path /v1/accounts:signUp, with the API key in
    // the query.
    QUrl url(m_endpoints.accountsBaseUrl + QStringLiteral("/v1/accounts:") + operation);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), m_endpoints.apiKey);
    url.setQuery(query);
    // The expected kind is looked up when the request is sent. The object handed to answer stays
    // empty unless the outcome is ok, so callers check the outcome before they read fields.
    m_http.Send("POST", url, QJsonDocument(body).toJson(QJsonDocument::Compact), kJson,
                [kind = kindOf(operation), answer = std::move(answer)](const HttpReply &reply) {
                    QJsonObject object;
                    const AuthOutcome outcome = outcomeOf(reply, kind, &object);
                    answer(outcome, object);
                });
}

void AuthClient::takeTokens(const QJsonObject &a, bool tokenForm)
{
    // Tokens only join an existing session, so a caller that starts one must set m_session first.
    if (!m_session)
        return;
    const QString idToken = a.value(QLatin1String(tokenForm ? "id_token" : "idToken")).toString();
    const QString refreshToken = a.value(QLatin1String(tokenForm ? "refresh_token" : "refreshToken")).toString();
    // An answer without an ID token changes nothing, the refresh token and the expiry included.
    if (idToken.isEmpty())
        return;
    m_session->idToken = idToken;
    // The service may hand out a new refresh token with any answer; the old one may then be revoked.
    if (!refreshToken.isEmpty())
        m_session->refreshToken = refreshToken;
    // With 3600 seconds the token ends 3,600,000 ms from now, and WithIdToken hands it out for the
    // first 55 minutes of that.
    m_session->expiresAtMs = now() + 1000 * expiresIn(a.value(QLatin1String(tokenForm ? "expires_in" : "expiresIn")));
}

void AuthClient::store()
{
    if (!m_session || !m_vault)
        return;
    // The ID token and its expiry are left out, so a restored session has to begin with a refresh.
    // A failed save is only logged: the user stays signed in for this run.
    if (!m_vault->Save({m_session->userId, m_session->email, m_session->displayName, m_session->refreshToken}))
        qCWarning(lcAuth).noquote() << "The session could not be kept in" << m_vault->Describe();
}

void AuthClient::signInWith(const QString &operation, const QString &email, const QString &password, Done done)
{
    // Starting a sign-in outdates any earlier one. If two are sent, the answer to the first finds
    // a higher generation and ends as Cancelled without touching the session.
    const int generation = ++m_generation;
    post(operation,
         {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
          {QStringLiteral("returnSecureToken"), true}},
         [this, generation, done = std::move(done)](const AuthOutcome &outcome, const QJsonObject &a) {
             if (generation != m_generation)
                 return done({AuthOutcome::Kind::Cancelled, {}, HttpFailure::None});
             if (!outcome.ok())
                 return done(outcome);
             const QString uid = a.value(QLatin1String("localId")).toString();
             if (uid.isEmpty() || a.value(QLatin1String("idToken")).toString().isEmpty())
                 return done({AuthOutcome::Kind::Cancelled, QStringLiteral("BAD_ANSWER"), HttpFailure::None});
             // The session is replaced whole, so no token of a former user remains, and it must be
             // in place before takeTokens, which does nothing without one.
             m_session = Session{uid, a.value(QLatin1String("email")).toString(),
                                 a.value(QLatin1String("displayName")).toString(), {}, {}, 0};
             m_emailVerified = a.value(QLatin1String("emailVerified")).toBool();
             takeTokens(a, false);
             store();
             done(outcome);
         });
}

void AuthClient::SignIn(const QString &email, const QString &password, Done done)
{
    signInWith(QStringLiteral("signInWithPassword"), email, password, std::move(done));
}

void AuthClient::SignUp(const QString &email, const QString &password, Done done)
{
    signInWith(QStringLiteral("signUp"), email, password, std::move(done));
}

void AuthClient::Reauthenticate(const QString &email, const QString &password, Done done)
{
    if (!m_session)
        return; // as every operation on the signed-in account: nothing without one
    // The generation is not raised, because the same session goes on; the user id kept here is
    // compared with the one in the answer instead. The new ID token carries the new sign-in time,
    // which needsFreshSignIn reads.
    const QString uid = m_session->userId;
    post(QStringLiteral("signInWithPassword"),
         {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
          {QStringLiteral("returnSecureToken"), true}},
         [this, uid, done = std::move(done)](const AuthOutcome &outcome, const QJsonObject &a) {
             if (!outcome.ok())
                 return done(outcome);
             // Credentials of another account do not confirm this one.
             if (!m_session || a.value(QLatin1String("localId")).toString() != uid)
                 return done({AuthOutcome::Kind::Refused, QStringLiteral("USER_MISMATCH"), HttpFailure::None});
             takeTokens(a, false);
             store();
             done(outcome);
         });
}

bool AuthClient::needsFreshSignIn() const
{
    if (!m_session)
        return false;
    const qint64 signedInMs = 1000 * authTimeOf(m_session->idToken);
    // Time for the data to go before the account does.
    const qint64 margin = std::min<qint64>(60 * 1000, m_recentSignInMs / 2);
    // With the default window of 300,000 ms the margin is 60,000 ms, so a sign-in counts as old
    // after four minutes; with a window of 60,000 ms the margin is half of it, 30,000 ms. An
    // unknown sign-in time counts as old.
    return signedInMs <= 0 || now() - signedInMs > m_recentSignInMs - margin;
}

void AuthClient::SignOut()
{
    // State is cleared before anyone is told, so a callback that asks for a token is answered
    // SignedOut straight away. The raised generation makes the reply to a refresh still under way
    // return early.
    ++m_generation;
    m_session.reset();
    m_emailVerified = false;
    if (m_vault)
        m_vault->Clear();
    std::vector<TokenDone> waiting;
    // The list is emptied before the calls, so a callback that leads to a new refresh does not
    // change the vector being walked.
    waiting.swap(m_waiting);
    for (auto &w : waiting)
        w({AuthOutcome::Kind::SignedOut, {}, HttpFailure::None}, {});
}

void AuthClient::lose()
{
    qCWarning(lcAuth) << "The service ended the session; signed out";
    // SignOut also answers the callers waiting for the refresh, so they hear SignedOut rather than
    // the service's code. It must come before onSessionLost, whose receiver may rely on there
    // being no user.
    SignOut();
    if (onSessionLost)
        onSessionLost();
}

void AuthClient::Restore(Done done)
{
    const std::optional<StoredSession> kept = m_vault ? m_vault->Load() : std::nullopt;
    if (!kept)
        return done({AuthOutcome::Kind::SignedOut, {}, HttpFailure::None});
    // Set before the refresh, which needs its refresh token. From here on currentUser answers with
    // the kept user, and a refresh that fails for want of a network leaves it so, although done
    // gets the failure.
    m_session = Session{kept->userId, kept->email, kept->displayName, {}, kept->refreshToken, 0};
    refresh([this, done = std::move(done)](const AuthOutcome &outcome, const QString &idToken) {
        if (!outcome.ok())
            return done(outcome);
        // The name, address and its verification may have changed on another device.
        post(QStringLiteral("lookup"), {{QStringLiteral("idToken"), idToken}},
             [this, done](const AuthOutcome &looked, const QJsonObject &a) {
                 // A failed lookup does not undo the restore: the kept name and address stay and
                 // done is still told Done. In a good answer a missing address keeps the old one,
                 // while a missing name clears it.
                 const QJsonArray users = a.value(QLatin1String("users")).toArray();
                 if (looked.ok() && m_session && !users.isEmpty()) {
                     const QJsonObject u = users.first().toObject();
                     m_session->email = u.value(QLatin1String("email")).toString(m_session->email);
                     m_session->displayName = u.value(QLatin1String("displayName")).toString();
                     m_emailVerified = u.value(QLatin1String("emailVerified")).toBool();
                     store();
                 }
                 done(AuthOutcome::Done());
             });
    });
}

void AuthClient::refresh(TokenDone done)
{
    if (!m_session)
        return done({AuthOutcome::Kind::SignedOut, {}, HttpFailure::None}, {});
    // The first caller finds itself alone in the list and sends the request; a second one makes
    // the size 2 and just waits.
    m_waiting.push_back(std::move(done));
    if (m_waiting.size() > 1)
        return; // the refresh under way answers this one too
    const int generation = m_generation;
    QUrl url(m_endpoints.tokenBaseUrl + QStringLiteral("/v1/token"));
    QUrlQuery key;
    key.addQueryItem(QStringLiteral("key"), m_endpoints.apiKey);
    url.setQuery(key);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    // Form decoding reads a plus sign as a space and QUrlQuery does not escape it, so the token is
    // percent-encoded beforehand: a+b goes out as a%2Bb.
    form.addQueryItem(QStringLiteral("refresh_token"), QString::fromLatin1(QUrl::toPercentEncoding(m_session->refreshToken)));
    m_http.Send("POST", url, form.toString(QUrl::FullyEncoded).toUtf8(), "application/x-www-form-urlencoded",
                [this, generation](const HttpReply &reply) {
                    if (generation != m_generation)
                        return; // signed out meanwhile; the waiting callers were told then
                    QJsonObject a;
                    AuthOutcome outcome = outcomeOf(reply, {}, &a);
                    if (outcome.ok() && a.value(QLatin1String("id_token")).toString().isEmpty())
                        outcome = {AuthOutcome::Kind::Cancelled, QStringLiteral("BAD_ANSWER"), HttpFailure::None};
                    // Being offline gives Cancelled and a server error gives Failed, so neither
                    // signs the user out.
                    if (outcome.kind == AuthOutcome::Kind::Refused && endsSession(outcome.code)) {
                        lose();
                        return;
                    }
                    if (outcome.ok()) {
                        takeTokens(a, true);
                        store();
                    }
                    // Swapped out before the calls, so a caller that asks for another refresh in
                    // its callback finds an empty list and starts a new request.
                    std::vector<TokenDone> waiting;
                    waiting.swap(m_waiting);
                    const QString token = outcome.ok() && m_session ? m_session->idToken : QString();
                    for (auto &w : waiting)
                        w(outcome, token);
                });
}

void AuthClient::WithIdToken(TokenDone done)
{
    if (!m_session)
        return done({AuthOutcome::Kind::SignedOut, {}, HttpFailure::None}, {});
    // For a token that ends at 12:00, a call at 11:54 gets the held one and a call at 11:56
    // refreshes first. A restored session holds no ID token yet and so refreshes whatever the
    // time.
    if (!m_session->idToken.isEmpty() && now() + kRefreshMarginMs < m_session->expiresAtMs)
        return done(AuthOutcome::Done(), m_session->idToken);
    refresh(std::move(done));
}

void AuthClient::RefreshNow(TokenDone done)
{
    // The expiry of the held token is not looked at, but a refresh already under way is joined
    // rather than doubled.
    refresh(std::move(done));
}

void AuthClient::withUser(Done done, std::function<void(const QString &)> run)
{
    if (!m_session)
        return; // nothing happens, no answer, without a signed-in user
    // Here done hears only of a failure to get a token. Once run is called, run itself must see
    // that the caller is answered.
    WithIdToken([done = std::move(done), run = std::move(run)](const AuthOutcome &outcome, const QString &token) {
        if (!outcome.ok())
            return done(outcome);
        run(token);
    });
}

void AuthClient::SendEmailVerification(Done done)
{
    withUser(done, [this, done](const QString &token) {
        post(QStringLiteral("sendOobCode"),
             {{QStringLiteral("requestType"), QStringLiteral("VERIFY_EMAIL")}, {QStringLiteral("idToken"), token}},
             [done](const AuthOutcome &outcome, const QJsonObject &) { done(outcome); });
    });
}

void AuthClient::SendPasswordResetEmail(const QString &email, Done done)
{
    // Works without a session, since the address alone names the account.
    post(QStringLiteral("sendOobCode"),
         {{QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET")}, {QStringLiteral("email"), email}},
         [done = std::move(done)](const AuthOutcome &outcome, const QJsonObject &) { done(outcome); });
}

void AuthClient::update(QJsonObject body, Done done)
{
    // The token is fetched when the change gets its turn, not when it is queued, so it is the one
    // the change before it left behind.
    m_updates.push_back([this, body = std::move(body), done = std::move(done)] {
        if (!m_session)
            return nextUpdate(); // signed out meanwhile: nothing happens, as for a change made then
        // The next change starts after done has returned. An update made inside done finds
        // m_updating still set and joins the queue instead of starting beside this one. Every path
        // of a started change must end in finished, or the queue stands still.
        const Done finished = [this, done](const AuthOutcome &o) {
            done(o);
            nextUpdate();
        };
        withUser(finished, [this, body, finished](const QString &token) { sendUpdate(body, token, true, finished); });
    });
    if (!m_updating)
        nextUpdate();
}

void AuthClient::nextUpdate()
{
    m_updating = !m_updates.empty();
    if (!m_updating)
        return;
    // Taken off the queue before it runs, since it may finish within the call and come back here
    // for the next one.
    const std::function<void()> run = std::move(m_updates.front());
    m_updates.pop_front();
    run();
}

void AuthClient::sendUpdate(QJsonObject body, const QString &token, bool mayRetry, Done done)
{
    body.insert(QStringLiteral("idToken"), token);
    body.insert(QStringLiteral("returnSecureToken"), true);
    const int generation = m_generation;
    post(QStringLiteral("update"), body,
         [this, body, token, mayRetry, generation, done](const AuthOutcome &outcome, const QJsonObject &a) {
             // The session this was sent for has ended or been replaced. The caller still hears
             // the result, but the fields and tokens of the current session stay as they are.
             if (generation != m_generation || !m_session)
                 return done(outcome);
             // A change of address or password made at the same time revokes the token this one
             // was sent with; the answer to that change brought new ones. Once more with those.
             if (mayRetry && outcome.kind == AuthOutcome::Kind::Refused &&
                 (outcome.code == QLatin1String("TOKEN_EXPIRED") || outcome.code == QLatin1String("INVALID_ID_TOKEN"))) {
                 // A token that differs from the one sent is already newer, so no refresh is
                 // needed. Both retries pass false for mayRetry, so a second refusal goes to the
                 // caller instead of round again.
                 if (m_session->idToken != token)
                     return sendUpdate(body, m_session->idToken, false, done);
                 return RefreshNow([this, body, done](const AuthOutcome &again, const QString &fresh) {
                     if (!again.ok())
                         return done(again);
                     sendUpdate(body, fresh, false, done);
                 });
             }
             if (outcome.ok()) {
                 // Only what this request changed: answers to requests sent together may come in
                 // another order than the service carried them out, each with the fields of its time.
                 for (const char *field : {"email", "displayName"})
                     if (body.contains(QLatin1String(field))) {
                         // When the answer leaves the field out, the value that was sent is taken.
                         const QString value = a.value(QLatin1String(field)).toString(body.value(QLatin1String(field)).toString());
                         (QLatin1String(field) == QLatin1String("email") ? m_session->email : m_session->displayName) = value;
                     }
                 // A new password or address revokes the old tokens; the answer carries new ones.
                 takeTokens(a, false);
                 store();
             }
             done(outcome);
         });
}

void AuthClient::UpdateDisplayName(const QString &name, Done done)
{
    if (name.isEmpty()) // the documented way to clear it; a null name is refused by some servers
        update({{QStringLiteral("deleteAttribute"), QJsonArray{QStringLiteral("DISPLAY_NAME")}}},
               [this, done](const AuthOutcome &o) {
                   if (o.ok() && m_session)
                       m_session->displayName.clear();
                   done(o);
               });
    else
        update({{QStringLiteral("displayName"), name}}, std::move(done));
}

void AuthClient::UpdateEmail(const QString &email, Done done)
{
    update({{QStringLiteral("email"), email}}, std::move(done));
}

void AuthClient::UpdatePassword(const QString &password, Done done)
{
    update({{QStringLiteral("password"), password}}, std::move(done));
}

void AuthClient::DeleteAccount(Done done)
{
    withUser(done, [this, done](const QString &token) {
        // Read once the token is there, so a user who signs in while the deletion is under way is
        // not signed out by its answer; done hears the result either way.
        const int generation = m_generation;
        post(QStringLiteral("delete"), {{QStringLiteral("idToken"), token}},
             [this, generation, done](const AuthOutcome &outcome, const QJsonObject &) {
                 if (outcome.ok() && generation == m_generation)
                     SignOut();
                 done(outcome);
             });
    });
}

} // namespace relmap
