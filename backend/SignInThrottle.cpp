/*
 * Keeps a queue of recent failure times per address, oldest first, under one mutex. Checking an
 * address first drops the times that have left the window, then compares what remains with the
 * limit. Recording only stores times; refusal comes from the check alone.
 */
#include "backend/SignInThrottle.h"

namespace relmap::backend {

// Held by reference, so options must outlive this object.
SignInThrottle::SignInThrottle(const BackendOptions &options) : m_options(options) {}

bool SignInThrottle::isThrottled(const std::string &email)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_failures.find(email);
    if (it == m_failures.end())
        return false;
    const std::int64_t cutoff = m_options.nowMs() - m_options.signInWindowMs;
    auto &times = it->second;
    while (!times.empty() && times.front() < cutoff)
        times.pop_front();
    if (times.empty()) {
        m_failures.erase(it);
        return false;
    }
    return int(times.size()) >= m_options.signInAttempts;
}

void SignInThrottle::recordFailure(const std::string &email)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t now = m_options.nowMs();
    // Bounded: stale addresses are dropped before the table grows large.
    if (m_failures.size() > 100000) {
        std::erase_if(m_failures, [&](const auto &entry) {
            return entry.second.empty() || entry.second.back() < now - m_options.signInWindowMs;
        });
    }
    auto &times = m_failures[email];
    times.push_back(now);
    // The newest signInAttempts times are enough to decide: with a limit of 5, a sixth failure
    // pushes out the first.
    while (int(times.size()) > m_options.signInAttempts)
        times.pop_front();
}

void SignInThrottle::clear(const std::string &email)
{
    std::lock_guard lock(m_mutex);
    m_failures.erase(email);
}

} // namespace relmap::backend
