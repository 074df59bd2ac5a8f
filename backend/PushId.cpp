/*
 * Builds 20-character keys under a mutex, because calls share the last time and its random digits.
 */
#include "backend/PushId.h"

#include <sodium.h>

namespace relmap::backend {

namespace {

constexpr char Alphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

} // namespace

std::string PushId::next(std::int64_t nowMs)
{
    std::lock_guard lock(m_mutex);
    if (nowMs == m_lastTime) {
        // Adds one in base 64, carrying leftwards: final digits 5, 63, 63 become 6, 0, 0.
        int i = 11;
        while (i >= 0 && m_random[std::size_t(i)] == 63)
            m_random[std::size_t(i--)] = 0;
        if (i >= 0)
            ++m_random[std::size_t(i)];
    } else {
        for (auto &value : m_random)
            value = int(randombytes_uniform(64));
    }
    m_lastTime = nowMs;
    std::string id(20, '-');
    std::int64_t time = nowMs;
    // Fills base-64 digits from the right: time 130 is 2 * 64 + 2 and gives "------11".
    for (int i = 7; i >= 0; --i) {
        id[std::size_t(i)] = Alphabet[time % 64];
        time /= 64;
    }
    for (std::size_t i = 0; i < 12; ++i)
        id[8 + i] = Alphabet[m_random[i]];
    return id;
}

} // namespace relmap::backend
