#pragma once

#include "backend/BackendOptions.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace relmap::backend {

// Counts failed sign-ins per address; past signInAttempts within signInWindowMs the address is
// refused until the oldest failure leaves the window. Thread-safe.
class SignInThrottle
{
public:
    explicit SignInThrottle(const BackendOptions &options);

    bool isThrottled(const std::string &email);
    void recordFailure(const std::string &email);
    void clear(const std::string &email);

private:
    const BackendOptions &m_options;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::int64_t>> m_failures;
};

} // namespace relmap::backend
