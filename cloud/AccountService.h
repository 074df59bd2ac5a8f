#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace relmap {

// The signed-in user as the hosted authentication service reports it.
struct AccountUser
{
    QString userId;
    QString email;
    QString displayName;
};

// The app's view of the hosted authentication service. The screens only ask who is signed in; the
// accounts client that implements it also runs the sign-in, sign-up and account operations.
class AccountService
{
public:
    virtual ~AccountService() = default;

    virtual std::optional<AccountUser> currentUser() const = 0;
    bool isSignedIn() const { return currentUser().has_value(); }

    // The service of this run (the authentication slot the screens share); none until prepared.
    static std::shared_ptr<AccountService> Current();
    static void SetCurrent(std::shared_ptr<AccountService> service);
    // Makes the default instance current when none is.
    static AccountService &EnsureCurrent();

    // What EnsureCurrent makes; the signed-out service unless the accounts client replaces it.
    using Factory = std::function<std::shared_ptr<AccountService>()>;
    static void SetDefaultFactory(Factory factory);
};

// No account: what the app has before the accounts client is set up, or without a back end.
class SignedOutAccountService : public AccountService
{
public:
    std::optional<AccountUser> currentUser() const override { return std::nullopt; }
};

} // namespace relmap
