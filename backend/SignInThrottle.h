#pragma once

#include "backend/RateLimit.h"

#include <string>

namespace relmap::backend {

// Counts failed sign-ins per account and client address, and per client address over all
// accounts. Past either limit that client is refused until its oldest failure leaves the
// window; the owner signing in from another address is not held up. Thread-safe.
class SignInThrottle
{
public:
    explicit SignInThrottle(const BackendOptions &options);

    bool isThrottled(const std::string &email, const std::string &client);
    void recordFailure(const std::string &email, const std::string &client);
    // After a good password; the address's count over all accounts stays, so that signing in
    // to an account of one's own does not reset a spraying attacker's count.
    void clear(const std::string &email, const std::string &client);

private:
    static std::string keyOf(const std::string &email, const std::string &client);

    RateLimit m_perAccount;
    RateLimit m_perAddress;
};

} // namespace relmap::backend
