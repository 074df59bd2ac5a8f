/*
 * Gives the storage tests a throwaway store and resets the process-wide state they touch. SetUp
 * opens a database file in a temporary directory, installs it as the PrefsStore instance, clears
 * the recorded analytics and the shared list, and sets the language to Japanese. Tests can then
 * write raw values with put and check what the code under test stored or logged.
 */
#pragma once

#include "core/SystemLanguage.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"
#include "storage/PrefsUtility.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace relmap::test {

inline QByteArray ReadStorageFixture(const QString &name)
{
    QFile file(QStringLiteral(RELMAP_TEST_DATA "/") + name);
    // A file that cannot be opened gives empty bytes, so callers have to check for that.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new entry named name whose diagram text names it too.
inline DiagramPtr Entry(const QString &name)
{
    auto d = std::make_shared<Diagram>();
    d->Name = name;
    d->DiagramJson = QStringLiteral("{\"Config\":{\"Title\":\"%1\"}}").arg(name);
    return d;
}

// A fresh store file as the app's store, analytics kept in memory, the shared list unloaded.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        reopen();
        Analytics::SetLogFile(QString());
        Analytics::ClearRecorded();
        ListCommon::Reset();
        OverrideSystemLanguage(SystemLanguage::Japanese);
    }
    void TearDown() override
    {
        PrefsStore::SetInstance(nullptr);
        ListCommon::Reset();
        ClearSystemLanguageOverride();
    }

    void reopen()
    {
        // The shared pointer is cleared before its store is destroyed, and the old store is gone
        // before the same file is opened again.
        PrefsStore::SetInstance(nullptr);
        store.reset();
        QString error;
        store = PrefsStore::Open(dir.filePath(QStringLiteral("prefs.sqlite")), &error);
        ASSERT_TRUE(store) << error.toStdString();
        PrefsStore::SetInstance(store.get());
    }

    void put(const QString &key, const QString &value)
    {
        ASSERT_TRUE(store->SetString(key, value));
        ASSERT_TRUE(store->Save());
    }
    void putList(const QString &key, const QStringList &list) { put(key, PrefsUtility::Serialize(list)); }
    QStringList storedList(const QString &key)
    {
        const auto list = PrefsUtility::LoadList(key);
        EXPECT_TRUE(list.has_value());
        return list.value_or(QStringList{});
    }

    QStringList errorEvents(const QString &place) const
    {
        QStringList messages;
        for (const Analytics::Event &e : Analytics::Recorded())
            if (e.name == QLatin1String("error_event") && e.params.contains(place))
                messages << e.params.value(place).toString();
        return messages;
    }

    // Declared before store and so destroyed after it: the database is closed before its directory
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store;
};

} // namespace relmap::test
