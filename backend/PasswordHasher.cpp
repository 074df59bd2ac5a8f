/*
 * Hashes and checks passwords with libsodium's Argon2id, each computation running on the object's
 * own worker pool. The cost chosen at construction applies to new hashes; a check takes its cost
 * from the stored string.
 */
#include "backend/PasswordHasher.h"

#include <algorithm>
#include <sodium.h>
#include <stdexcept>

namespace relmap::backend {

PasswordHasher::PasswordHasher(BackendOptions::HashCost cost, int threads)
    : m_opsLimit(cost == BackendOptions::HashCost::Test ? crypto_pwhash_OPSLIMIT_MIN
                                                        : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      m_memLimit(cost == BackendOptions::HashCost::Test ? crypto_pwhash_MEMLIMIT_MIN
                                                        : crypto_pwhash_MEMLIMIT_INTERACTIVE),
      m_threads(std::size_t(std::max(threads, 1))), m_pool(m_threads)
{
}

// With 4 threads this turns true at the 65th waiting call.
bool PasswordHasher::isBusy() const
{
    // About a second of waiting at the interactive cost.
    return m_pool.waiting() > 16 * m_threads;
}

std::string PasswordHasher::hash(const std::string &password)
{
    return m_pool.call([&] {
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str_alg(out, password.data(), password.size(), m_opsLimit, m_memLimit,
                                  crypto_pwhash_ALG_ARGON2ID13) != 0)
            throw std::runtime_error("password hashing ran out of memory");
        return std::string(out);
    });
}

const std::string &PasswordHasher::decoy()
{
    // If hashing throws, call_once stays unfinished and the next caller tries again.
    std::call_once(m_decoyOnce, [this] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        m_decoy = hash(std::string(reinterpret_cast<const char *>(secret), sizeof secret));
    });
    return m_decoy;
}

bool PasswordHasher::verify(const std::string &stored, const std::string &password)
{
    // STRBYTES counts the closing NUL, so a string this long cannot have come from hash, and it is
    // turned down without using a worker.
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return m_pool.call(
        [&] { return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0; });
}

} // namespace relmap::backend
