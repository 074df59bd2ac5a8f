/*
 * Keeps a queue of event times for each key, oldest first, and compares its length with the limit.
 * Public methods take the mutex; the Locked helpers need it already held.
 */
#include "backend/RateLimit.h"

namespace relmap::backend {

namespace {

constexpr std::size_t PruneAbove = 100000;

} // namespace

RateLimit::RateLimit(const BackendOptions &options, int limit, std::int64_t windowMs)
    : m_options(options), m_limit(limit), m_windowMs(windowMs)
{
}

bool RateLimit::isOverLocked(const std::string &key, std::int64_t now)
{
    const auto it = m_events.find(key);
    if (it == m_events.end())
        return false;
    auto &times = it->second;
    // An event exactly windowMs old is out: with a window of 1000 at time 5000, 4000 goes and 4001
    // stays.
    while (!times.empty() && times.front() <= now - m_windowMs)
        times.pop_front();
    if (times.empty()) {
        m_events.erase(it);
        return false;
    }
    return int(times.size()) >= m_limit;
}

void RateLimit::recordLocked(const std::string &key, std::int64_t now)
{
    // Walks the whole map, hence only above the threshold.
    if (m_events.size() > PruneAbove) {
        std::erase_if(m_events, [&](const auto &entry) {
            return entry.second.empty() || entry.second.back() <= now - m_windowMs;
        });
    }
    auto &times = m_events[key];
    times.push_back(now);
    // The newest limit events are enough to decide, which bounds each queue.
    while (int(times.size()) > m_limit)
        times.pop_front();
}

bool RateLimit::isOver(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    return isOverLocked(key, m_options.nowMs());
}

void RateLimit::record(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    recordLocked(key, m_options.nowMs());
}

// One lock spans check and record, so two threads cannot both take the last place. Refused
// attempts are not recorded.
bool RateLimit::take(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t now = m_options.nowMs();
    if (isOverLocked(key, now))
        return false;
    recordLocked(key, now);
    return true;
}

void RateLimit::clear(const std::string &key)
{
    std::lock_guard lock(m_mutex);
    m_events.erase(key);
}

} // namespace relmap::backend
