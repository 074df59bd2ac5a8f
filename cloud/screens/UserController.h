#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace relmap {

class AuthClient;
struct AuthOutcome;
class ListScreenServices;

// The account operations of the list screen: the accounts client's requests with the checks before
// them and the message boxes after them. Each operation answers its caller once, with whether it
// went through; boxes come first. Operations on the signed-in account do nothing, and answer
// nothing, without one.
class UserController
{
public:
    using Done = std::function<void(bool ok)>;

    UserController(std::shared_ptr<AuthClient> auth, std::shared_ptr<ListScreenServices> services);

    // The message key of the first failing check of the sign-in form; empty when it passes.
    // The message key for an account request that did not go through: `refused` when the service
    // turned the request down, `cancelled` when nothing usable came back, and the service's own
    // failure never passed off as the user's.
    static QString FailureKey(const AuthOutcome &outcome, const QString &refused, const QString &cancelled);

    static QString SignInProblem(const QString &userId, const QString &password);
    // The same for the account dialog; when editing, empty passwords keep the password.
    static QString AccountProblem(const QString &userId, const QString &userName, const QString &password,
                                  const QString &confirmPassword, bool isNew);
    // The checks with their box.
    bool CheckIdPass(const QString &userId, const QString &password);
    bool CheckIdPass(const QString &userId, const QString &userName, const QString &password,
                     const QString &confirmPassword, bool isNew);

    void LoginUser(const QString &userId, const QString &password, Done done);
    // Creates the account and sends the verification mail.
    void GenerateUser(const QString &userId, const QString &password, Done done);
    void UpdateUserProfile(const QString &userName, Done done);
    void UpdateUserEmail(const QString &email, Done done);
    void UpdateUserPassword(const QString &password, Done done);
    void SendEmailVerification(Done done);
    // Answers, with its box, on every end but an empty address (its box only).
    void SendPasswordResetEmail(const QString &emailAddress, Done done);
    // Signs the signed-in user in again with their password; a box when it does not go through.
    void ReauthenticateUser(const QString &password, Done done);
    // No box: what to say depends on what went before.
    void DeleteUser(std::function<void(const AuthOutcome &)> done);
    void Logout();

    bool signedIn() const;
    AuthClient *auth() const { return m_auth.get(); }

private:
    void notice(const QString &key, const QString &suffix = {});
    bool ready() const;

    std::shared_ptr<AuthClient> m_auth;
    std::shared_ptr<ListScreenServices> m_services;
};

} // namespace relmap
