/*
 * Keeps the run's shared account service and the factory for its default, both in function-local
 * statics, so they exist from first use whatever order global initialisers run in.
 */
#include "cloud/AccountService.h"

namespace relmap {

namespace {
std::shared_ptr<AccountService> &current()
{
    static std::shared_ptr<AccountService> service;
    return service;
}

AccountService::Factory &factory()
{
    static AccountService::Factory make;
    return make;
}
} // namespace

std::shared_ptr<AccountService> AccountService::Current()
{
    return current();
}

void AccountService::SetCurrent(std::shared_ptr<AccountService> service)
{
    current() = std::move(service);
}

AccountService &AccountService::EnsureCurrent()
{
    if (!current()) {
        if (factory())
            current() = factory()();
        // Catches both a missing factory and one that returned null, so the dereference below has
        // an object.
        if (!current())
            current() = std::make_shared<SignedOutAccountService>();
    }
    return *current();
}

void AccountService::SetDefaultFactory(Factory make)
{
    factory() = std::move(make);
}

} // namespace relmap
