#include "backend/TreeStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace relmap::backend {

namespace {

// A stored leaf's JSON text as a value. Most of a store is long strings (the diagram texts),
// which the general parser reads a character at a time; their escapes, as stored, are few and
// simple, so they are undone here, and anything else goes to the parser.
nlohmann::json parseStored(std::string_view text)
{
    const auto general = [&] { return nlohmann::json::parse(text, nullptr, false); };
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return general();
    const std::string_view inner = text.substr(1, text.size() - 2);
    std::string out;
    out.reserve(inner.size());
    std::size_t at = 0;
    while (at < inner.size()) {
        const void *found = std::memchr(inner.data() + at, '\\', inner.size() - at);
        const std::size_t end = found ? std::size_t(static_cast<const char *>(found) - inner.data()) : inner.size();
        const std::string_view plain = inner.substr(at, end - at);
        if (std::memchr(plain.data(), '"', plain.size()))
            return general(); // not what was stored: let the parser judge it
        out += plain;
        if (end == inner.size())
            break;
        if (end + 1 == inner.size())
            return general();
        switch (inner[end + 1]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return general(); // \u and anything unusual
        }
        at = end + 2;
    }
    return nlohmann::json(std::move(out));
}

} // namespace

TreeStore::TreeStore(const std::string &fileName) : m_db(fileName)
{
    // Leaves live in a table with an id per row that is never used again, so that a stored
    // leaf (read by id when asked for) is never mistaken for a later one at its path; a long
    // row there also costs several times less to write than in the WITHOUT ROWID table of
    // older files, which are moved over here with the rowid form of before.
    bool older = false;
    {
        auto schema = m_db.prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'tree'");
        older = schema.step() && schema.text(0).find("AUTOINCREMENT") == std::string::npos;
    }
    if (older) {
        SqliteDb::Transaction transaction(m_db);
        m_db.exec("CREATE TABLE tree_rows (id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL UNIQUE, "
                  "value TEXT NOT NULL);"
                  "INSERT INTO tree_rows (path, value) SELECT path, value FROM tree ORDER BY path;"
                  "DROP TABLE tree;"
                  "ALTER TABLE tree_rows RENAME TO tree;");
        transaction.commit();
    }
    m_db.exec("CREATE TABLE IF NOT EXISTS tree (id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL UNIQUE, "
              "value TEXT NOT NULL)");
    m_dropExact = m_db.prepareKept("DELETE FROM tree WHERE path = ?1");
    m_dropBelow = m_db.prepareKept("DELETE FROM tree WHERE path = ?1 OR (path >= ?2 AND path < ?3)");
    m_insert = m_db.prepareKept("INSERT INTO tree (path, value) VALUES (?1, ?2)");
    m_reader = std::make_unique<SqliteDb>(fileName);
    m_readLeaf = m_reader->prepareKept("SELECT value FROM tree WHERE id = ?1");
    load();
    // A batch of backups is a few megabytes of pages; a smaller cache writes them out twice.
    m_db.exec("PRAGMA cache_size=-32768");
    // The commit leaves the log unsynced and the log is synced outside the write lock, so the
    // next batch is written meanwhile. The log stays this inode while a connection is open (it
    // is truncated, never replaced), and the first read above made it.
    m_logFd = ::open((fileName + "-wal").c_str(), O_RDONLY | O_CLOEXEC);
    if (m_logFd >= 0)
        m_db.exec("PRAGMA synchronous=NORMAL");
    m_checkpointDb = std::make_unique<SqliteDb>(fileName);
    m_checkpointer = std::thread([this] { checkpointWhenAsked(); });
    m_db.onLogged([this](int pages) {
        if (pages < CheckpointPages)
            return;
        // Under writes that never pause, a checkpoint beside them never reaches the log's end,
        // so the log could not start over and would grow without end: the writer then copies
        // it all itself, before the next batch may add to it.
        if (pages >= LongestLogPages) {
            m_db.checkpoint();
            return;
        }
        std::lock_guard lock(m_checkpointMutex);
        m_checkpointDue = true;
        m_checkpointWake.notify_one();
    });
}

TreeStore::~TreeStore()
{
    {
        std::lock_guard lock(m_checkpointMutex);
        m_closing = true;
    }
    m_checkpointWake.notify_one();
    m_checkpointer.join();
    if (m_logFd >= 0)
        ::close(m_logFd);
}

void TreeStore::checkpointWhenAsked()
{
    std::unique_lock lock(m_checkpointMutex);
    for (;;) {
        m_checkpointWake.wait(lock, [this] { return m_checkpointDue || m_closing; });
        if (m_closing)
            return;
        m_checkpointDue = false;
        lock.unlock();
        m_checkpointDb->checkpoint(); // on an error, left for the next one; every commit is in the log
        lock.lock();
    }
}

void TreeStore::load()
{
    // Rows come in path order, so the children of a branch are contiguous: the tree is built
    // bottom-up on a stack of open branches, with no second copy of the data on the way.
    struct Open
    {
        std::string key;
        TreeNode::Children children;
    };
    std::vector<Open> open(1);
    const auto closeDeeperThan = [&](std::size_t depth) {
        while (open.size() > depth + 1) {
            Open top = std::move(open.back());
            open.pop_back();
            if (NodePtr branch = TreeNode::makeBranch(std::move(top.children)))
                open.back().children[top.key] = std::move(branch);
        }
    };
    NodePtr rootLeaf;
    // Long strings are not read at all: their leaves are made from the row's id and size.
    auto rows = m_db.prepare("SELECT path, CASE WHEN length(CAST(value AS BLOB)) > ?1 AND substr(value, 1, 1) = '\"' "
                             "THEN NULL ELSE value END, id, length(CAST(value AS BLOB)) FROM tree ORDER BY path");
    rows.bind(1, std::int64_t(KeptInMemoryUpTo));
    while (rows.step()) {
        const bool stored = rows.isNull(1);
        nlohmann::json value = stored ? nlohmann::json() : parseStored(rows.text(1));
        const auto keys = TreePath::parse(rows.text(0));
        if (value.is_discarded() || value.is_structured() || !keys)
            continue; // a damaged row is skipped rather than taking the rest down with it
        if (keys->empty()) {
            rootLeaf = TreeNode::makeLeaf(std::move(value));
            continue;
        }
        std::size_t common = 0;
        while (common + 1 < open.size() && common + 1 < keys->size() && open[common + 1].key == (*keys)[common])
            ++common;
        closeDeeperThan(common);
        for (std::size_t i = common; i + 1 < keys->size(); ++i) {
            open.back().children.erase((*keys)[i]); // a leaf in the way gives way to the branch
            open.push_back({(*keys)[i], {}});
        }
        if (!open.back().children.contains(keys->back())) {
            NodePtr leaf = stored ? TreeNode::makeStoredLeaf(*this, rows.integer(2), std::size_t(rows.integer(3)))
                                  : TreeNode::makeLeaf(std::move(value));
            if (leaf)
                open.back().children.emplace(keys->back(), std::move(leaf));
        }
    }
    closeDeeperThan(0);
    NodePtr tree = TreeNode::makeBranch(std::move(open.front().children));
    m_root = tree ? tree : rootLeaf;
    ::malloc_trim(0); // what loading left behind goes back to the system
}

NodePtr TreeStore::root() const
{
    std::lock_guard lock(m_rootMutex);
    return m_root;
}

nlohmann::json TreeStore::load(std::int64_t row) const
{
    std::lock_guard lock(m_readerMutex);
    m_readLeaf->bind(1, row);
    if (!m_readLeaf->step()) {
        m_readLeaf->reset();
        throw LeafSource::Gone();
    }
    nlohmann::json value = parseStored(m_readLeaf->text(0));
    m_readLeaf->reset();
    return value;
}

void TreeStore::persist(const Write &write, const Rows &rows, std::vector<Stored> &stored)
{
    const std::string path = TreePath::join(write.path);
    // A leaf on the way down is replaced by the branch written below it.
    for (std::size_t depth = 0; depth < write.path.size(); ++depth)
        m_dropExact->bind(1, TreePath::join(write.path, depth)).run();
    if (path.empty()) {
        m_db.exec("DELETE FROM tree");
    } else {
        m_dropBelow->bind(1, path)
            .bind(2, path + '/')
            .bind(3, path + '0') // '0' follows '/' in byte order
            .run();
    }
    for (const auto &[leafPath, text] : rows) {
        m_insert->bind(1, leafPath).bind(2, text).run();
        if (text.size() > KeptInMemoryUpTo && text.front() == '"') {
            auto keys = TreePath::parse(leafPath);
            NodePtr written = keys ? TreeNode::at(write.value, std::span(*keys).subspan(write.path.size())) : nullptr;
            if (written)
                stored.push_back({std::move(*keys), std::move(written), m_db.lastInsertId(), text.size()});
        }
    }
}

bool TreeStore::apply(const std::vector<Write> &writes, const Check &check)
{
    Pending mine{&writes, {}, {}, &check, false, false, false, nullptr};
    for (const auto &write : writes) {
        Rows &rows = mine.rows.emplace_back();
        TreeNode::forEachLeaf(write.value, TreePath::join(write.path),
                              [&](const std::string &leafPath, const nlohmann::json &value) {
                                  rows.emplace_back(leafPath, value.dump());
                              });
    }
    std::unique_lock lock(m_queueMutex);
    m_queue.push_back(&mine);
    // The first writer to find no batch under way commits everything queued, its own with it;
    // the others wait for the batch that holds theirs.
    while (!mine.done) {
        if (m_committing || mine.taken) {
            m_batchDone.wait(lock);
            continue;
        }
        m_committing = true;
        std::vector<Pending *> batch;
        batch.swap(m_queue);
        for (Pending *pending : batch)
            pending->taken = true;
        lock.unlock();
        bool committed = false;
        try {
            commitBatch(batch);
            committed = true;
        } catch (...) {
            for (Pending *pending : batch)
                pending->error = std::current_exception();
        }
        // The next batch is written while this one goes to disk; none of it is answered before.
        lock.lock();
        m_committing = false;
        m_batchDone.notify_all();
        lock.unlock();
        if (committed) {
            try {
                syncLog();
            } catch (...) {
                for (Pending *pending : batch)
                    pending->error = std::current_exception();
            }
        }
        lock.lock();
        for (Pending *pending : batch)
            pending->done = true;
        m_batchDone.notify_all();
    }
    if (mine.error)
        std::rethrow_exception(mine.error);
    return mine.accepted;
}

void TreeStore::syncLog()
{
    if (m_logFd < 0)
        return; // the commit itself synced
    int result;
    do
        result = ::fdatasync(m_logFd);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        throw std::runtime_error(std::string("cannot sync the database log: ") + std::strerror(errno));
}

void TreeStore::commitBatch(const std::vector<Pending *> &batch)
{
    NodePtr tree = root();
    SqliteDb::Transaction transaction(m_db);
    for (Pending *pending : batch) {
        // One request's failure must not take the rest of the batch with it.
        bool saved = false;
        try {
            NodePtr after = tree;
            for (const auto &write : *pending->writes)
                after = TreeNode::replaced(after, write.path, write.value);
            if (*pending->check && !(*pending->check)(tree, after))
                continue;
            m_db.exec("SAVEPOINT request");
            saved = true;
            for (std::size_t i = 0; i < pending->writes->size(); ++i)
                persist((*pending->writes)[i], pending->rows[i], pending->stored);
            m_db.exec("RELEASE request");
            pending->accepted = true;
            tree = std::move(after);
        } catch (...) {
            pending->error = std::current_exception();
            pending->stored.clear();
            if (saved) {
                m_db.exec("ROLLBACK TO request");
                m_db.exec("RELEASE request");
            }
        }
    }
    std::unique_lock gate(m_commitGate);
    transaction.commit();
    // On disk now, long leaves are served from their rows; one written over later in the same
    // batch is no longer the node at its path and stays as it is.
    for (Pending *pending : batch) {
        for (const Stored &leaf : pending->stored) {
            if (TreeNode::at(tree, leaf.path) == leaf.written)
                tree = TreeNode::replaced(tree, leaf.path, TreeNode::makeStoredLeaf(*this, leaf.row, leaf.bytes));
        }
    }
    std::lock_guard rootLock(m_rootMutex);
    m_root = std::move(tree);
}

} // namespace relmap::backend
