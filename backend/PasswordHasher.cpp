/*
 * Hashes and verifies passwords, with both operations drawing on the same limited set of slots.
 * The stored string contains its own salt and cost, so verify() takes no limits and hashes made at
 * another cost still verify.
 */
#include "backend/PasswordHasher.h"

#include <sodium.h>
#include <stdexcept>

namespace relmap::backend {

namespace {

// Frees the slot on every way out, including when hash() throws.
class Slot
{
public:
    explicit Slot(std::counting_semaphore<64> &slots) : m_slots(slots) { m_slots.acquire(); }
    ~Slot() { m_slots.release(); }
    Slot(const Slot &) = delete;
    Slot &operator=(const Slot &) = delete;

private:
    std::counting_semaphore<64> &m_slots;
};

} // namespace

PasswordHasher::PasswordHasher(BackendOptions::HashCost cost)
    : m_opsLimit(cost == BackendOptions::HashCost::Test ? crypto_pwhash_OPSLIMIT_MIN
                                                        : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      m_memLimit(cost == BackendOptions::HashCost::Test ? crypto_pwhash_MEMLIMIT_MIN
                                                        : crypto_pwhash_MEMLIMIT_INTERACTIVE)
{
}

std::string PasswordHasher::hash(const std::string &password)
{
    Slot slot(m_slots);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), m_opsLimit, m_memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

const std::string &PasswordHasher::decoy()
{
    // Concurrent first callers wait for one hash. If hash() throws, the flag stays unset and the
    // next call tries again.
    std::call_once(m_decoyOnce, [this] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        m_decoy = hash(std::string(reinterpret_cast<const char *>(secret), sizeof secret));
    });
    return m_decoy;
}

bool PasswordHasher::verify(const std::string &stored, const std::string &password)
{
    // libsodium reads stored as a C string shorter than crypto_pwhash_STRBYTES; other lengths are
    // refused before a slot is taken.
    if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    Slot slot(m_slots);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

} // namespace relmap::backend
