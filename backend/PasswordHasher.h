#pragma once

#include "backend/BackendOptions.h"

#include <mutex>
#include <semaphore>
#include <string>

namespace relmap::backend {

// argon2id through libsodium. Each hash takes tens of megabytes, so only a few run at once.
class PasswordHasher
{
public:
    explicit PasswordHasher(BackendOptions::HashCost cost);

    std::string hash(const std::string &password);
    bool verify(const std::string &stored, const std::string &password);
    // A hash of nothing anyone knows, made once, to check against when there is no account.
    const std::string &decoy();

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
    std::counting_semaphore<64> m_slots{4};
    std::once_flag m_decoyOnce;
    std::string m_decoy;
};

} // namespace relmap::backend
