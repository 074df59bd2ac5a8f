#pragma once

#include "backend/SqliteDb.h"
#include "backend/TreeNode.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace relmap::backend {

// The database tree: served from memory, kept in SQLite one row per leaf. Writes are
// serialised; a group of writes is checked against the tree before and after and then
// committed in one transaction, or not at all. Requests that write at the same time are
// committed together: one transaction and one sync to disk for the batch, each request's
// writes checked in turn against the tree the earlier ones left, and none answered before
// the batch is on disk.
class TreeStore : private LeafSource
{
public:
    // String leaves longer than this (a backup's diagram text, a picture) stay in their rows
    // and are read when asked for, so memory holds the tree's shape and its small values.
    static constexpr std::size_t KeptInMemoryUpTo = 4096;
    // Log pages after which a checkpoint is started (SQLite's own point).
    static constexpr int CheckpointPages = 1000;
    // Log pages past which the writer checkpoints in its own commit.
    static constexpr int LongestLogPages = 8 * CheckpointPages;

    struct Write
    {
        TreeKeys path;
        NodePtr value; // nullptr deletes
    };
    using Check = std::function<bool(const NodePtr &before, const NodePtr &after)>;

    explicit TreeStore(const std::string &fileName);
    ~TreeStore();
    TreeStore(const TreeStore &) = delete;
    TreeStore &operator=(const TreeStore &) = delete;

    NodePtr root() const;
    // While held, no batch commits: the stored leaves of the tree root() gives stay in their
    // rows. For a read that keeps losing its leaves to writes.
    std::shared_lock<std::shared_mutex> holdCommits() const { return std::shared_lock(m_commitGate); }
    // False when check refused; nothing is stored then. Throws on storage errors, leaving
    // both the file and the served tree as they were.
    bool apply(const std::vector<Write> &writes, const Check &check);

private:
    // A write's rows as stored: (path, JSON text) of each leaf, made before the write queues
    // so that the one committing does not spend its time turning values into text.
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // A long leaf just written, to be served from its row once the batch is on disk.
    struct Stored
    {
        TreeKeys path;
        NodePtr written;
        std::int64_t row;
        std::size_t bytes;
    };
    struct Pending
    {
        const std::vector<Write> *writes;
        std::vector<Stored> stored;
        std::vector<Rows> rows; // one entry per write
        const Check *check;
        bool taken = false; // in a batch under way
        bool done = false;
        bool accepted = false;
        std::exception_ptr error;
    };

    void load();
    void persist(const Write &write, const Rows &rows, std::vector<Stored> &stored);
    nlohmann::json load(std::int64_t row) const override;
    void commitBatch(const std::vector<Pending *> &batch);
    void checkpointWhenAsked();
    // Puts what the log holds on disk.
    void syncLog();

    SqliteDb m_db;
    // Prepared once: a backup writes hundreds of rows.
    std::unique_ptr<SqliteDb::Statement> m_dropExact, m_dropBelow, m_insert;
    std::mutex m_queueMutex;
    std::condition_variable m_batchDone;
    std::vector<Pending *> m_queue;
    bool m_committing = false;
    // Leaves are read on a connection of their own, which sees only what is committed.
    mutable std::mutex m_readerMutex;
    std::unique_ptr<SqliteDb> m_reader;
    std::unique_ptr<SqliteDb::Statement> m_readLeaf;
    mutable std::shared_mutex m_commitGate;
    mutable std::mutex m_rootMutex;
    NodePtr m_root;
    // The write-ahead log is copied into the database on a thread of its own, so that no
    // batch waits for it.
    std::unique_ptr<SqliteDb> m_checkpointDb;
    std::mutex m_checkpointMutex;
    std::condition_variable m_checkpointWake;
    bool m_checkpointDue = false;
    bool m_closing = false;
    std::thread m_checkpointer;
    int m_logFd = -1;
};

} // namespace relmap::backend
