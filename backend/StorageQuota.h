#pragma once

#include "backend/TreeNode.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace relmap::backend {

// What one user keeps in the database, as the shipped rules give ownership: everything below
// users/UID, and each gallery entry whose summary names the user as UserId (its summary and
// its diagram text). The gallery's share of each owner is tallied once per gallery version,
// so a backup's check does not walk the whole gallery. Thread-safe.
class StorageQuota
{
public:
    explicit StorageQuota(std::int64_t quota) : m_quota(quota) {}

    std::int64_t usage(const NodePtr &root, const std::string &uid);
    // A write may not take the user past the quota; one that shrinks what is kept always may.
    bool allows(const NodePtr &before, const NodePtr &after, const std::string &uid);

private:
    struct Tally
    {
        NodePtr summaries, texts; // the gallery version it was made from
        std::unordered_map<std::string, std::int64_t> byOwner;
    };
    std::int64_t galleryUsage(const NodePtr &root, const std::string &uid);

    const std::int64_t m_quota;
    std::mutex m_mutex;
    std::array<Tally, 2> m_tallies; // a write's before and after
    std::size_t m_next = 0;
};

} // namespace relmap::backend
