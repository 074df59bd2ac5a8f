#pragma once

#include "backend/BackendOptions.h"
#include "backend/WorkerPool.h"

#include <mutex>
#include <string>

namespace relmap::backend {

// argon2id through libsodium. Each hash takes tens of megabytes of memory and most of a core,
// so hashes run on a few threads of their own: a crowd of sign-ins waits there, and the
// threads serving reads and writes keep the rest of the machine.
class PasswordHasher
{
public:
    explicit PasswordHasher(BackendOptions::HashCost cost, int threads = 4);

    // True when so many hashes wait that a new one should be refused for now.
    bool isBusy() const;

    std::string hash(const std::string &password);
    bool verify(const std::string &stored, const std::string &password);
    // A hash of nothing anyone knows, made once, to check against when there is no account.
    const std::string &decoy();

private:
    unsigned long long m_opsLimit;
    std::size_t m_memLimit;
    const std::size_t m_threads;
    WorkerPool m_pool;
    std::once_flag m_decoyOnce;
    std::string m_decoy;
};

} // namespace relmap::backend
