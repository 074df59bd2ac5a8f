#pragma once

#include "backend/SqliteDb.h"
#include "backend/TreeNode.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace relmap::backend {

// The database tree: served from memory, kept in SQLite one row per leaf. Writes are
// serialised; a group of writes is checked against the tree before and after and then
// committed in one transaction, or not at all.
class TreeStore
{
public:
    struct Write
    {
        TreeKeys path;
        NodePtr value; // nullptr deletes
    };
    using Check = std::function<bool(const NodePtr &before, const NodePtr &after)>;

    explicit TreeStore(const std::string &fileName);

    NodePtr root() const;
    // False when check refused; nothing is stored then. Throws on storage errors, leaving
    // both the file and the served tree as they were.
    bool apply(const std::vector<Write> &writes, const Check &check);

private:
    void load();
    void persist(const Write &write);

    SqliteDb m_db;
    std::mutex m_writeMutex;
    mutable std::mutex m_rootMutex;
    NodePtr m_root;
};

} // namespace relmap::backend
