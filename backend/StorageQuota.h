#pragma once

#include "backend/TreeNode.h"

#include <cstdint>
#include <string>

namespace relmap::backend {

// What one user keeps in the database, as the shipped rules give ownership: everything below
// users/UID, and each gallery entry whose summary names the user as UserId (its summary and
// its diagram text).
class StorageQuota
{
public:
    static std::int64_t usage(const NodePtr &root, const std::string &uid);
    // A write may not take the user past quota; one that shrinks what is kept always may.
    static bool allows(const NodePtr &before, const NodePtr &after, const std::string &uid, std::int64_t quota);
};

} // namespace relmap::backend
