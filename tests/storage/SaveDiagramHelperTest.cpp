/*
 * Saves and loads diagram lists through a store opened by the fixture and checks both what comes
 * back and what lies in the store. The id list sits under "ds" and gives the order, while each
 * entry has a record of its own under a key made from its identifier. The tests save a list,
 * change the list or the stored values, and load again, often after reopen() so that the result
 * comes from what was persisted. Identifiers that a load could not read are remembered between
 * calls, so a later save depends on the load that came before it.
 */
#include "storage/SaveDiagramHelper.h"
#include "StoreFixture.h"
#include "model/JsonHelper.h"
#include "storage/StoreKeys.h"

#include <QBuffer>
#include <nlohmann/json.hpp>
#include <QRegularExpression>

#include <thread>

using namespace relmap;
using relmap::test::Entry;
using relmap::test::StoreFixture;

namespace {

QStringList Names(const DiagramList &list)
{
    QStringList names;
    for (const DiagramPtr &d : list)
        names << d->Name;
    return names;
}

QStringList Ids(const DiagramList &list)
{
    QStringList ids;
    for (const DiagramPtr &d : list)
        ids << d->ID;
    return ids;
}

class SaveDiagramHelperTest : public StoreFixture
{
protected:
    // A load that returns false can still fill the list, so the list is returned in both cases and
    // the caller says which result it expects.
    DiagramList load(bool expectOk = true)
    {
        DiagramList list;
        EXPECT_EQ(SaveDiagramHelper::LoadDiagram(list), expectOk);
        return list;
    }
    // Reads the name from the record in the store, not from the list in memory, which shows
    // whether a save wrote that entry. The placeholder turns a missing or damaged record into a
    // plain mismatch instead of a dereference of nothing.
    QString storedName(const QString &id)
    {
        const auto d = SaveDiagramHelper::MakeDiagramFromJson(store->GetString(StoreKeys::RecordKey(id)));
        return d ? d->Name : QStringLiteral("<unreadable>");
    }
};

} // namespace

TEST_F(SaveDiagramHelperTest, EmptyStoreLoadsNothingAndWritesNothing)
{
    EXPECT_TRUE(load().empty());
    // Loading must not create the id list as a side effect: a store without one is a valid empty
    // state, not an error.
    EXPECT_FALSE(store->HasKey(QStringLiteral("ds")));
    EXPECT_TRUE(store->Keys().isEmpty());
}

TEST_F(SaveDiagramHelperTest, RecordHasItsMembersInOrderWithTimeCategoryAndLanguage)
{
    Diagram d;
    d.ID = QStringLiteral("0123456789abcdef0123456789abcdef");
    d.Name = QStringLiteral("家族");
    d.Detail = QStringLiteral("detail");
    d.Link = QStringLiteral("https://example.org/");
    d.Category = Category::MovieTV;
    d.DiagramJson = QStringLiteral("{\"Persons\":[]}");
    d.UserId = QStringLiteral("u1");
    d.UserName = QStringLiteral("author");
    d.Language = SystemLanguage::English; // the record takes the device's language instead
    // The milliseconds are part of the stored time: 2 January 2020, 03:04:05.006 becomes the 17
    // digits 20200102030405006, with each field padded by zeros.
    const QDateTime at(QDate(2020, 1, 2), QTime(3, 4, 5, 6));
    // The whole text is compared, so member order counts. The diagram is stored as a string inside
    // the record, hence its escaped quotes, and the category appears twice: as the number 2 and by
    // name in front of the time in "OrderCategory".
    EXPECT_EQ(
        SaveDiagramHelper::MakeJsonFromDiagram(d, at),
        QStringLiteral("{\"ID\":\"0123456789abcdef0123456789abcdef\",\"ImageBase64\":\"\",\"Name\":\"家族\","
                       "\"Detail\":\"detail\",\"Link\":\"https://example.org/\",\"Category\":2,"
                       "\"DiagramJson\":\"{\\\"Persons\\\":[]}\",\"UpdateAt\":\"20200102030405006\","
                       "\"UserId\":\"u1\",\"UserName\":\"author\",\"Language\":22,"
                       "\"OrderCategory\":\"MovieTV,20200102030405006\"}"));
}

// A diagram text of a family tree's size is made UTF-8 in pieces: a character pair across a piece's
// end, escapes and a lone surrogate come out as a whole-text conversion writes them.
TEST_F(SaveDiagramHelperTest, ALongDiagramTextIsWrittenAsAShortOneIs)
{
    // The text has 1,048,576 units before anything is appended. Its last unit becomes the first
    // half of a pair and the second half follows at index 1,048,576, so the pair straddles that
    // boundary.
    QString text = QString(1 << 20, 'a');
    text[(1 << 20) - 1] = QChar(0xD83D); // a pair split by the first piece's end
    text += QChar(0xDE00);
    text += QStringLiteral("\"quoted\"\n\t\\ 相関図 ");
    text += QChar(0xD800); // lone
    // Adds 1,572,864 more units, which brings the text to over 2.6 million, so the special
    // characters are followed by a long plain stretch as well.
    text += QString(3 << 19, 'b');
    Diagram d;
    d.ID = QStringLiteral("0123456789abcdef0123456789abcdef");
    d.DiagramJson = text;
    const QDateTime at(QDate(2020, 1, 2), QTime(3, 4, 5, 6));
    nlohmann::ordered_json member = text.toStdString();
    const std::string record = SaveDiagramHelper::MakeRecordUtf8(d, at);
    // The reference is made from the whole text at once. The replace handler keeps dump() from
    // throwing on invalid UTF-8, and the false argument leaves the Japanese characters unescaped.
    const std::string expected = "\"DiagramJson\":" + member.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    EXPECT_NE(record.find(expected), std::string::npos);
    EXPECT_EQ(SaveDiagramHelper::MakeJsonFromDiagram(d, at), QString::fromStdString(record));
}

TEST_F(SaveDiagramHelperTest, EntryReadFromARecordTakesTheTimeOfReading)
{
    Diagram d;
    d.Name = QStringLiteral("n");
    d.Category = Category::Novel;
    d.Image = Texture2D::FromPixels(2, 1, {Color::white(), Color::black()});
    const QString record =
        SaveDiagramHelper::MakeJsonFromDiagram(d, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    // Set after the record was made, so French in the entry below can only come from the moment of
    // reading and not from the record.
    OverrideSystemLanguage(SystemLanguage::French);
    const auto back = SaveDiagramHelper::MakeDiagramFromJson(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ID, d.ID);
    EXPECT_EQ(back->Name, d.Name);
    EXPECT_EQ(back->Category, Category::Novel);
    EXPECT_EQ(back->DiagramJson, d.DiagramJson);
    ASSERT_NE(back->Image, nullptr);
    EXPECT_EQ(back->Image->GetPixels(), d.Image->GetPixels());
    EXPECT_EQ(back->Language, SystemLanguage::French);
    // The time of reading is not known in advance, so only its shape of 17 digits is checked, and
    // then that it is not the 2001 time given to the record.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{17}$")).match(back->UpdateAt).hasMatch());
    EXPECT_NE(back->UpdateAt, QStringLiteral("20010101000000000"));
}

TEST_F(SaveDiagramHelperTest, DamagedRecordsAreRefused)
{
    // The cases cover an empty text, an object cut short, a root that is not an object, members of
    // the wrong type and picture texts that give no picture. One bad member is enough to refuse
    // the whole record.
    const char *records[] = {"",
                             "{",
                             "[]",
                             "{\"ID\":5}",
                             "{\"ImageBase64\":\"bm90IGEgcGljdHVyZQ==\"}",
                             "{\"ImageBase64\":\"@@@\"}",
                             "{\"Category\":\"Novel\"}"};
    for (const char *record : records) {
        // Declared inside the loop so that a message left by one record cannot pass for the
        // message of the next.
        QString error;
        EXPECT_FALSE(SaveDiagramHelper::MakeDiagramFromJson(QString::fromLatin1(record), &error)) << record;
        EXPECT_FALSE(error.isEmpty()) << record;
    }
}

TEST_F(SaveDiagramHelperTest, SaveWritesTheChosenRecordsAndAlwaysTheIdList)
{
    DiagramList list = {Entry("a"), Entry("b"), Entry("c")};
    // An empty identifier as the second argument means every entry; a given one limits the records
    // written to that entry.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    EXPECT_EQ(storedList("ds"), Ids(list));
    EXPECT_EQ(Names(load()), (QStringList{"a", "b", "c"}));

    list[0]->Name = "a2";
    list[1]->Name = "b2";
    list.push_back(Entry("d"));
    // All three of these changes are in memory, but only the second entry is named. So "a" keeps
    // its old record, "b2" is written, and "d" gets a place in the id list without a record.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, list[1]->ID));
    EXPECT_EQ(storedName(list[0]->ID), QStringLiteral("a"));
    EXPECT_EQ(storedName(list[1]->ID), QStringLiteral("b2"));
    EXPECT_FALSE(store->HasKey(StoreKeys::RecordKey(list[3]->ID)));
    EXPECT_EQ(storedList("ds"), Ids(list));

    // An identifier not in the list stores the id list only.
    list[0]->Name = "a3";
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QStringLiteral("ffffffffffffffffffffffffffffffff")));
    EXPECT_EQ(storedName(list[0]->ID), QStringLiteral("a"));
    EXPECT_EQ(storedList("ds"), Ids(list));
    EXPECT_TRUE(errorEvents("SaveDiagramHelper.SaveDiagram").isEmpty());
}

TEST_F(SaveDiagramHelperTest, DeletedEntryLeavesTheListAndTheStore)
{
    DiagramList list = {Entry("a"), Entry("b"), Entry("c")};
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    const QString gone = list[1]->ID;
    list.erase(list.begin() + 1);
    // There is no separate delete call: a save of the list without the entry both shortens the id
    // list and removes the record.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    EXPECT_FALSE(store->HasKey(StoreKeys::RecordKey(gone)));
    EXPECT_EQ(storedList("ds"), Ids(list));
    reopen();
    EXPECT_EQ(Names(load()), (QStringList{"a", "c"}));
}

TEST_F(SaveDiagramHelperTest, FailedSaveLeavesThePreviousStateWholeAndIsLogged)
{
    DiagramList list = {Entry("a"), Entry("b")};
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    const QStringList keysBefore = store->Keys();
    const QString recordBefore = store->GetString(StoreKeys::RecordKey(list[0]->ID));

    // The first record is written, then an entry without identifier stops the save.
    list[0]->Name = "changed";
    // The list now differs from the store in three ways: "a" is renamed, "b" is gone and a new
    // entry lacks its identifier. A save applied halfway would therefore show up as a changed
    // record, a lost key or a shorter id list.
    list.erase(list.begin() + 1);
    list.push_back(Entry("new"));
    list.back()->ID.clear();
    EXPECT_FALSE(SaveDiagramHelper::SaveDiagram(list, QString()));
    EXPECT_EQ(errorEvents("SaveDiagramHelper.SaveDiagram").size(), 1);

    // Reopening leaves the checks with what was persisted, so a partial write cannot stay
    // unnoticed in the open store.
    reopen();
    EXPECT_EQ(store->Keys(), keysBefore);
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(list[0]->ID)), recordBefore);
    EXPECT_EQ(Names(load()), (QStringList{"a", "b"}));
}

TEST_F(SaveDiagramHelperTest, SaveWithoutStoreFailsAndLogs)
{
    PrefsStore::SetInstance(nullptr);
    EXPECT_FALSE(SaveDiagramHelper::SaveDiagram({Entry("a")}, QString()));
    EXPECT_EQ(errorEvents("SaveDiagramHelper.SaveDiagram").size(), 1);
}

TEST_F(SaveDiagramHelperTest, DamagedRecordsDoNotHideTheRestAndSurviveLaterSaves)
{
    DiagramList list = {Entry("a"), Entry("b"), Entry("c"), Entry("d"), Entry("e")};
    for (const DiagramPtr &d : list)
        d->Image = Texture2D::FromPixels(2, 2, std::vector<Color>(4, Color(0.0f, 0.5f, 1.0f, 1.0f)));
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    const QString badJson = list[1]->ID;
    const QString badPicture = list[3]->ID;
    const QString missing = list[4]->ID;
    // Three kinds of damage follow: "b" has broken JSON, "d" a picture that cannot be read, and
    // "e" no record at all although its identifier is still listed.
    put(StoreKeys::RecordKey(badJson), QStringLiteral("{\"ID\":"));
    put(StoreKeys::RecordKey(badPicture), QStringLiteral("{\"ID\":\"x\",\"ImageBase64\":\"AAAA\"}"));
    ASSERT_TRUE(store->DeleteKey(StoreKeys::RecordKey(missing)));
    ASSERT_TRUE(store->Save());

    // The result is false because some records failed, yet the readable entries are returned in
    // their order.
    DiagramList loaded = load(false);
    EXPECT_EQ(Names(loaded), (QStringList{"a", "c"}));
    ASSERT_NE(loaded[1]->Image, nullptr);
    EXPECT_EQ(loaded[1]->Image->GetPixels(), list[2]->Image->GetPixels());
    // The identifiers come from the id list, not from the records: the one with the bad picture
    // says "x" inside, but is reported under the identifier it is stored by.
    EXPECT_EQ(SaveDiagramHelper::UnreadableIds(), (QStringList{badJson, badPicture, missing}));
    const QStringList events = errorEvents("SaveDiagramHelper.LoadDiagram");
    ASSERT_EQ(events.size(), 3);
    EXPECT_TRUE(events[0].contains(badJson));

    // Edit, add and delete around them: they keep their places in the id list and their records.
    loaded[0]->Name = "a2";
    loaded.push_back(Entry("f"));
    // The loaded list was a2, c, f and is now a2, f. Only "c" counts as deleted, because the
    // caller never received the three unreadable entries and so cannot have removed them.
    loaded.erase(loaded.begin() + 1); // "c"
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
    // The stored order was a, b, c, d, e. Dropping "c" and adding "f" gives a, b, d, e, f, and
    // even the identifier without a record keeps its place.
    EXPECT_EQ(storedList("ds"), (QStringList{list[0]->ID, badJson, badPicture, missing, loaded[1]->ID}));
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(badJson)), QStringLiteral("{\"ID\":"));
    EXPECT_TRUE(store->HasKey(StoreKeys::RecordKey(badPicture)));
    EXPECT_FALSE(store->HasKey(StoreKeys::RecordKey(list[2]->ID)));

    reopen();
    // The load still reports failure, since saving around the damaged entries does not repair
    // them.
    EXPECT_EQ(Names(load(false)), (QStringList{"a2", "f"}));
}

// The key a record is stored under is what the id list and the store agree on: a record that lost
// its "ID" or carries another entry's must neither block later saves nor overwrite that entry.
TEST_F(SaveDiagramHelperTest, EntryTakesTheIdentifierOfItsRecordsKey)
{
    const DiagramList list = {Entry("a"), Entry("b")};
    const QString first = list[0]->ID, second = list[1]->ID;
    // The first record has no "ID", the second an empty one and the third that of the other entry.
    // Each is put under the key of the first entry.
    const QStringList records = {QStringLiteral("{\"Name\":\"a\"}"),
                                 QStringLiteral("{\"ID\":\"\",\"Name\":\"a\"}"),
                                 QStringLiteral("{\"ID\":\"%1\",\"Name\":\"a\"}").arg(second)};
    for (const QString &record : records) {
        SCOPED_TRACE(record.toStdString());
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
        put(StoreKeys::RecordKey(first), record);
        DiagramList loaded = load();
        // With the third record, trusting its own "ID" would give the second identifier twice, and
        // the next save would then write both entries to one key.
        EXPECT_EQ(Ids(loaded), (QStringList{first, second}));
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
        reopen();
        loaded = load();
        EXPECT_EQ(Ids(loaded), (QStringList{first, second}));
        EXPECT_EQ(Names(loaded), (QStringList{"a", "b"}));
    }
}

TEST_F(SaveDiagramHelperTest, DamagedIdListStillShowsTheRecords)
{
    DiagramList list = {Entry("a"), Entry("b")};
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    put(QStringLiteral("ds"), QStringLiteral("AAEAAAD/////AQAAAAAAAAAE"));
    DiagramList loaded = load(false);
    EXPECT_EQ(errorEvents("SaveDiagramHelper.LoadDiagram").size(), 1);
    // The order was held by the id list that has been overwritten, so the names are sorted before
    // comparing rather than expected in saved order.
    QStringList names = Names(loaded);
    names.sort();
    EXPECT_EQ(names, (QStringList{"a", "b"}));

    loaded.push_back(Entry("c"));
    // Only the new entry is named, but the id list is rebuilt from the whole loaded list. That
    // makes "a" and "b" listed again and lets the load below succeed with three entries.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, loaded.back()->ID));
    reopen();
    EXPECT_EQ(load().size(), 3u);
}

// A stored PNG thumbnail is read as its text and decoded only when drawn; saving writes the very
// text it was read from. A JPEG (written back as PNG) is read decoded, as before.
TEST_F(SaveDiagramHelperTest, StoredThumbnailsAreDecodedOnlyWhenDrawn)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    auto encoded = [&](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return QString::fromLatin1(bytes.toBase64());
    };
    struct Case
    {
        const char *format;
        bool decodedAtLoad;
    };
    for (const Case &c : {Case{"PNG", false}, Case{"JPEG", true}}) {
        SCOPED_TRACE(c.format);
        // Both calls clear state that outlives a single round, so that the PNG round cannot
        // influence whether the JPEG round finds its picture decoded.
        SaveDiagramHelper::ResetForTests();
        DiagramPicture::ClearCache();
        const QString text = encoded(c.format);
        Diagram d;
        d.Name = QStringLiteral("thumb");
        d.Image = DiagramPicture::FromPngBase64(text);
        // The saved entry is a copy of d with the same identifier, which is why d.ID finds the
        // record further down.
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram({std::make_shared<Diagram>(d)}, QString()));

        DiagramList list = load();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->Image.isDecoded(), c.decodedAtLoad);
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
        // Checked again after the save, because writing the entry must not decode a picture that
        // the load left as text.
        EXPECT_EQ(list[0]->Image.isDecoded(), c.decodedAtLoad);
        const auto stored =
            SaveDiagramHelper::MakeDiagramFromJson(store->GetString(StoreKeys::RecordKey(d.ID)));
        ASSERT_TRUE(stored);
        // A JPEG is written back as PNG, so its stored text differs from the one put in and only
        // the PNG case can be compared.
        if (!c.decodedAtLoad) {
            EXPECT_EQ(stored->Image.PngBase64(), text);
        }
        // Asking for the texture decodes the picture, so this has to come after the isDecoded()
        // checks.
        ASSERT_TRUE(list[0]->Image.texture());
        EXPECT_EQ(list[0]->Image->image().size(), QSize(8, 8));
    }
}

// The import's save made on a worker: the same record a save on the main thread makes, the store's
// own pending writes kept, a stopped or refused write leaving no trace, and a save made on the main
// thread before the entry is listed not dropping it.
TEST_F(SaveDiagramHelperTest, ARecordWrittenApartIsTheRecordASaveWritesAndStaysListed)
{
    DiagramList list = {Entry("a")};
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    const QStringList keysBefore = store->Keys();
    // Set without a Save() call, so it is still pending when the separate write begins and shows
    // whether a failed write takes other changes down with it.
    store->SetString(QStringLiteral("pending"), QStringLiteral("kept"));

    struct Case
    {
        const char *name;
        bool keepGoing;
        qint64 limit;
    };
    for (const Case &c :
         {Case{"stopped before its commit", false, 0}, Case{"larger than a record holds", true, 10}}) {
        SCOPED_TRACE(c.name);
        SaveDiagramHelper::SetRecordLimitForTests(c.limit);
        DiagramPtr entry = Entry("tree");
        QString error;
        // The steps are split by thread: BeginApart runs here with the list, WriteApart runs on
        // the worker with what it returned, and AdoptWritten later puts the entry in the list on
        // this thread again.
        const auto apart = SaveDiagramHelper::BeginApart(list, entry->ID, &error);
        ASSERT_TRUE(apart) << error.toStdString();
        std::thread worker([&] {
            EXPECT_FALSE(SaveDiagramHelper::WriteApart(
                *apart, *entry, [&] { return c.keepGoing; }, &error));
        });
        // The worker writes to error through a reference, so it may be read only after the join.
        worker.join();
        EXPECT_FALSE(error.isEmpty());
        SaveDiagramHelper::SetRecordLimitForTests(0);
        reopen();
        EXPECT_EQ(store->GetString(QStringLiteral("pending")), QStringLiteral("kept"));
        QStringList keys = store->Keys();
        // The key was set after keysBefore was taken, so it is removed before the comparison. What
        // remains must be equal, which means no trace of the failed entry.
        keys.removeAll(QStringLiteral("pending"));
        EXPECT_EQ(keys, keysBefore);
    }

    DiagramPtr entry = Entry("tree");
    QString error;
    const auto apart = SaveDiagramHelper::BeginApart(list, entry->ID, &error);
    ASSERT_TRUE(apart) << error.toStdString();
    std::thread worker([&] {
        // An empty function in place of the keep-going check lets the write run to its end.
        EXPECT_TRUE(SaveDiagramHelper::WriteApart(*apart, *entry, {}, &error)) << error.toStdString();
    });
    worker.join();
    EXPECT_EQ(storedList("ds"), (QStringList{list[0]->ID, entry->ID}));
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(entry->ID)),
              SaveDiagramHelper::MakeJsonFromDiagram(*entry, apart->now));

    // The list saved on the main thread before the entry is listed: listing it writes it back.
    list[0]->Name = "a2";
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    // This list does not hold the new entry yet, so the save takes it out of the id list.
    // AdoptWritten has to restore that, not merely add the entry in memory.
    EXPECT_EQ(storedList("ds"), QStringList{list[0]->ID});
    EXPECT_TRUE(SaveDiagramHelper::AdoptWritten(list, entry));
    EXPECT_EQ(storedList("ds"), (QStringList{list[0]->ID, entry->ID}));
    // It counts as stored: a later save of the list leaves its text in the store.
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(list, QString()));
    EXPECT_FALSE(entry->DiagramJson.isLoaded());
    EXPECT_EQ(entry->DiagramJson.text(), QStringLiteral("{\"Config\":{\"Title\":\"tree\"}}"));
    EXPECT_EQ(Names(load()), (QStringList{"a2", "tree"}));
    EXPECT_TRUE(errorEvents("SaveDiagramHelper.SaveDiagram").isEmpty());
}
