#pragma once

#include "backend/SqliteDb.h"
#include "backend/TreeNode.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace relmap::backend {

// The database tree: served from memory, kept in SQLite one row per leaf. Writes are
// serialised; a group of writes is checked against the tree before and after and then
// committed in one transaction, or not at all. Requests that write at the same time are
// committed together: one transaction and one sync to disk for the batch, each request's
// writes checked in turn against the tree the earlier ones left, and none answered before
// the batch is on disk.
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
    // A write's rows as stored: (path, JSON text) of each leaf, made before the write queues
    // so that the one committing does not spend its time turning values into text.
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Pending
    {
        const std::vector<Write> *writes;
        std::vector<Rows> rows; // one entry per write
        const Check *check;
        bool done = false;
        bool accepted = false;
        std::exception_ptr error;
    };

    void load();
    void persist(const Write &write, const Rows &rows);
    void commitBatch(const std::vector<Pending *> &batch);

    SqliteDb m_db;
    // Prepared once: a backup writes hundreds of rows.
    std::unique_ptr<SqliteDb::Statement> m_dropExact, m_dropBelow, m_insert;
    std::mutex m_queueMutex;
    std::condition_variable m_batchDone;
    std::vector<Pending *> m_queue;
    bool m_committing = false;
    mutable std::mutex m_rootMutex;
    NodePtr m_root;
};

} // namespace relmap::backend
