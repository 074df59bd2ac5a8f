#pragma once

#include "backend/BackendOptions.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace relmap::backend {

// Counts events per key in a sliding window: a key with limit events in the last windowMs is
// over its limit until the oldest of them leaves the window. Thread-safe; memory stays bounded
// by dropping keys whose events have all left the window.
class RateLimit
{
public:
    RateLimit(const BackendOptions &options, int limit, std::int64_t windowMs);

    bool isOver(const std::string &key);
    void record(const std::string &key);
    // Records an event unless the key is over its limit; false then.
    bool take(const std::string &key);
    void clear(const std::string &key);

private:
    bool isOverLocked(const std::string &key, std::int64_t now);
    void recordLocked(const std::string &key, std::int64_t now);

    const BackendOptions &m_options;
    const int m_limit;
    const std::int64_t m_windowMs;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::deque<std::int64_t>> m_events;
};

} // namespace relmap::backend
