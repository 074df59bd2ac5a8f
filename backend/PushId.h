#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace relmap::backend {

// Child keys for POST: 8 characters of the time in milliseconds, then 12 random ones, in an
// alphabet whose byte order is its value order, so keys sort by creation time. Keys made in
// the same millisecond count the random part up so that they still sort in order.
class PushId
{
public:
    std::string next(std::int64_t nowMs);

private:
    std::mutex m_mutex;
    std::int64_t m_lastTime = -1;
    std::array<int, 12> m_random{};
};

} // namespace relmap::backend
