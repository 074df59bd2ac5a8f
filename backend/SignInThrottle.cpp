/*
 * Keeps two failure counts, one keyed by account and client together and one by client alone; a
 * failure goes into both, and either can refuse.
 */
#include "backend/SignInThrottle.h"

namespace relmap::backend {

SignInThrottle::SignInThrottle(const BackendOptions &options)
    : m_perAccount(options, options.signInAttempts, options.signInWindowMs),
      m_perAddress(options, options.signInAttemptsPerAddress, options.signInWindowMs)
{
}

std::string SignInThrottle::keyOf(const std::string &email, const std::string &client)
{
    // Without the separator "ab" with "c" and "a" with "bc" would share one count.
    return email + '\n' + client; // an address holds no newline
}

bool SignInThrottle::isThrottled(const std::string &email, const std::string &client)
{
    return m_perAccount.isOver(keyOf(email, client)) || m_perAddress.isOver(client);
}

void SignInThrottle::recordFailure(const std::string &email, const std::string &client)
{
    m_perAccount.record(keyOf(email, client));
    m_perAddress.record(client);
}

void SignInThrottle::clear(const std::string &email, const std::string &client)
{
    m_perAccount.clear(keyOf(email, client));
}

} // namespace relmap::backend
