/*
 * Runs PrefsStore against a database file in a temporary folder. Writes stay pending until Save
 * commits them or Rollback drops them, and most tests close the store and open it again to see
 * what really reached the file. The last two cover a process that ends with writes pending and a
 * file that isn't a usable database.
 */
#include "platform/PrefsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace relmap;

namespace {

class PrefsStoreTest : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so every test starts with an empty folder,
    // which is removed with the fixture.
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("prefs.sqlite")); }

    // A failed open is recorded with its error text, but the null store is still returned.
    std::unique_ptr<PrefsStore> open()
    {
        QString error;
        auto store = PrefsStore::Open(file(), &error);
        EXPECT_TRUE(store) << error.toStdString();
        return store;
    }
};

TEST_F(PrefsStoreTest, ValuesSurviveReopenWithTheirTypes)
{
    {
        auto store = open();
        ASSERT_TRUE(store->SetString("name", QStringLiteral("相関図 ✓")));
        // Even a null QString makes a key. After reopening, the key exists and reads as empty
        // text, not as the caller's default.
        ASSERT_TRUE(store->SetString("empty", QString()));
        ASSERT_TRUE(store->SetInt("AppKickCount", 50));
        ASSERT_TRUE(store->Save());
    }
    auto store = open();
    EXPECT_EQ(store->GetString("name"), QStringLiteral("相関図 ✓"));
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), QString(""));
    EXPECT_EQ(store->GetInt("AppKickCount"), 50);
    // A value read as the other type gives the default, as the engine's store does.
    EXPECT_EQ(store->GetInt("name", -1), -1);
    EXPECT_EQ(store->GetString("AppKickCount", "x"), QString("x"));
    EXPECT_FALSE(store->HasKey("missing"));
    // Keys come back sorted, not in the order they were written.
    EXPECT_EQ(store->Keys(), (QStringList{"AppKickCount", "empty", "name"}));
}

TEST_F(PrefsStoreTest, DeleteAndRollback)
{
    auto store = open();
    store->SetString("a", "1");
    store->SetString("b", "2");
    ASSERT_TRUE(store->Save());

    store->DeleteKey("a");
    store->SetString("b", "changed");
    EXPECT_FALSE(store->HasKey("a")); // pending writes are visible before the commit
    // One rollback takes back both the delete and the overwrite.
    store->Rollback();
    EXPECT_EQ(store->GetString("a"), QString("1"));
    EXPECT_EQ(store->GetString("b"), QString("2"));

    store->DeleteKey("a");
    ASSERT_TRUE(store->Save());
    // Closes the store first, so the next open reads what was committed and not this object's
    // state.
    store.reset();
    EXPECT_FALSE(open()->HasKey("a"));
}

// A record long enough to take the UTF-8 path is the same text with the same type, written over,
// rolled back and committed like any other.
TEST_F(PrefsStoreTest, ALongTextIsKeptAsTheSameText)
{
    // 16 UTF-16 units repeated 20000 times make 320000, well over the 65536 checked below. The
    // emoji needs a surrogate pair, and the quotes would show any escaping.
    const QString longText = QStringLiteral("相関図 \U0001F600 \"quoted\" ").repeated(20000);
    ASSERT_GT(longText.size(), 64 * 1024);
    {
        auto store = open();
        ASSERT_TRUE(store->SetString("ds1", longText));
        ASSERT_TRUE(store->Save());
        ASSERT_TRUE(store->SetString("ds1", longText + "x"));
        store->Rollback();
        EXPECT_EQ(store->GetString("ds1"), longText);
        ASSERT_TRUE(store->SetString("ds2", longText + "y"));
        ASSERT_TRUE(store->Save());
    }
    auto store = open();
    EXPECT_EQ(store->GetString("ds1"), longText);
    EXPECT_EQ(store->GetString("ds2"), longText + "y");
    // The long form still counts as text, so reading it as a number gives the default.
    EXPECT_EQ(store->GetInt("ds1", -1), -1);
}

// A process killed before Save() leaves the last committed state whole.
TEST_F(PrefsStoreTest, KilledBeforeSaveKeepsCommittedState)
{
    {
        auto store = open();
        store->SetString("ds", "committed");
        ASSERT_TRUE(store->Save());
    }
    // The parent's store is closed by now. SQLite connections must not be carried across a fork,
    // so the child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefsStore::Open(file());
        for (int i = 0; i < 100; ++i)
            store->SetString(QStringLiteral("ds%1").arg(i), QString(1000, 'x'));
        store->SetString("ds", "half-written");
        _exit(0); // no Save, no destructor: as a crash
    }
    int status = 0;
    // Waits for the child to end, so that the store is reopened only after its writes were
    // abandoned.
    waitpid(child, &status, 0);
    auto store = open();
    EXPECT_EQ(store->GetString("ds"), QString("committed"));
    // None of ds0 to ds99 may appear: the pending writes vanish together, not just the changed
    // "ds".
    EXPECT_EQ(store->Keys(), QStringList{"ds"});
}

TEST_F(PrefsStoreTest, DamagedFileIsReportedAndKept)
{
    struct Case
    {
        const char *name;
        QByteArray content;
    };
    QByteArray truncatedDb;
    {
        auto store = open();
        // 200 values of 500 characters spread the file over many pages, so a third of it still
        // reaches past the bytes scrambled below.
        for (int i = 0; i < 200; ++i)
            store->SetString(QStringLiteral("k%1").arg(i), QString(500, 'v'));
        store->Save();
    }
    {
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        truncatedDb = f.readAll();
        truncatedDb.truncate(truncatedDb.size() / 3);
        // Scramble a page in the middle as well, so the damage is unmistakable.
        for (qsizetype i = 4096 + 100; i < std::min<qsizetype>(truncatedDb.size(), 4096 + 2000); ++i)
            truncatedDb[i] = char(0xA5);
    }
    const Case cases[] = {
        {"text file", "this is not a database\n"},
        {"garbled sqlite", truncatedDb},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        // SQLite's side files belong to the database just removed; if left, they could be applied
        // to the new content.
        QFile::remove(file() + "-wal");
        QFile::remove(file() + "-shm");
        {
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QString error;
        EXPECT_FALSE(PrefsStore::Open(file(), &error));
        EXPECT_TRUE(error.contains(file())) << error.toStdString();
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A failed open must leave the file byte for byte as it was, neither repaired nor replaced
        // by an empty database.
        EXPECT_EQ(f.readAll(), c.content);
    }
}

} // namespace
