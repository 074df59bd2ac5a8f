// The list's load leaves each diagram text in the store until it is used; saves, copies and
// deletes touch only the records they must.
#include "StoreFixture.h"
#include "model/JsonHelper.h"
#include "storage/DiagramRecordReader.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreKeys.h"

#include <QMap>

#include <functional>

using namespace relmap;
using relmap::test::Entry;
using relmap::test::StoreFixture;

namespace {

class StoredTextTest : public StoreFixture
{
protected:
    // Three entries stored, then the store opened again and loaded as the list screen loads it.
    DiagramList storedAndLoaded(bool expectOk = true)
    {
        const DiagramList written = {Entry("a"), Entry("b"), Entry("c")};
        for (const DiagramPtr &d : written)
            d->Image = Texture2D::FromPixels(2, 2, std::vector<Color>(4, Color(0.0f, 0.5f, 1.0f, 1.0f)));
        EXPECT_TRUE(SaveDiagramHelper::SaveDiagram(written, QString()));
        texts.clear();
        for (const DiagramPtr &d : written)
            texts << d->DiagramJson;
        return reload(expectOk);
    }
    DiagramList reload(bool expectOk = true)
    {
        reopen();
        ListCommon::Reset();
        DiagramList list;
        EXPECT_EQ(SaveDiagramHelper::LoadDiagram(list), expectOk);
        return list;
    }
    // Every stored value by key.
    QMap<QString, QString> snapshot() const
    {
        QMap<QString, QString> values;
        for (const QString &key : store->Keys())
            values[key] = store->GetString(key);
        return values;
    }
    // The keys whose values differ between two snapshots (added and removed ones included).
    static QStringList changedKeys(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
    {
        QStringList keys;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key(), QStringLiteral("\x01")) != it.value())
                keys << it.key();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!after.contains(it.key()))
                keys << it.key();
        keys.sort();
        return keys;
    }
    QStringList ids(const DiagramList &list) const
    {
        QStringList result;
        for (const DiagramPtr &d : list)
            result << d->ID;
        return result;
    }

    QStringList texts;
};

} // namespace

TEST_F(StoredTextTest, LoadLeavesTheTextsInTheStoreUntilOneIsUsed)
{
    const DiagramList loaded = storedAndLoaded();
    ASSERT_EQ(loaded.size(), 3u);
    for (const DiagramPtr &d : loaded)
        EXPECT_FALSE(d->DiagramJson.isLoaded()) << d->Name.toStdString();
    EXPECT_EQ(loaded[1]->Name, "b");
    ASSERT_NE(loaded[1]->Image, nullptr);
    EXPECT_FALSE(loaded[1]->Image.isDecoded());

    // Read through the entry, as the editor opens it; the others stay where they are.
    const QString &text = loaded[1]->DiagramJson;
    EXPECT_EQ(text, texts[1]);
    EXPECT_TRUE(loaded[1]->DiagramJson.isLoaded());
    EXPECT_FALSE(loaded[0]->DiagramJson.isLoaded());
    EXPECT_TRUE(loaded[1]->DiagramJson.isStored());
    EXPECT_TRUE(errorEvents("SaveDiagramHelper.LoadDiagram").isEmpty());
}

// A save of every entry writes the records of those that changed since the load (and the id list).
TEST_F(StoredTextTest, SaveOfEveryEntryWritesOnlyWhatChanged)
{
    struct Case
    {
        const char *change;
        std::function<void(DiagramList &)> apply;
    };
    const std::vector<Case> cases = {
        {"nothing", [](DiagramList &) {}},
        {"name", [](DiagramList &l) { l[1]->Name = "b2"; }},
        {"detail", [](DiagramList &l) { l[1]->Detail = "more"; }},
        {"link", [](DiagramList &l) { l[1]->Link = "https://example.com"; }},
        {"category", [](DiagramList &l) { l[1]->Category = Category::Novel; }},
        {"user", [](DiagramList &l) { l[1]->UserName = "ann"; }},
        {"picture", [](DiagramList &l) { l[1]->Image = nullptr; }},
        {"text, even the same", [](DiagramList &l) { l[1]->DiagramJson = QString(l[1]->DiagramJson); }},
        {"entry replaced", [](DiagramList &l) {
             auto other = std::make_shared<Diagram>(*l[1]);
             l[1] = other;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        DiagramList loaded = storedAndLoaded();
        c.apply(loaded);
        const auto before = snapshot();
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
        const QStringList expected = QString(c.change) == QLatin1String("nothing")
                                         ? QStringList{StoreKeys::kIdList}
                                         : QStringList{StoreKeys::kIdList, StoreKeys::RecordKey(loaded[1]->ID)};
        QStringList changed = changedKeys(before, snapshot());
        // The id list is written whether or not its bytes change.
        if (!changed.contains(StoreKeys::kIdList))
            changed.prepend(StoreKeys::kIdList);
        changed.sort();
        QStringList wanted = expected;
        wanted.sort();
        EXPECT_EQ(changed, wanted);
        EXPECT_EQ(reload()[1]->DiagramJson, texts[1]);
    }

    // A written entry counts as stored until it changes again; a new one is written.
    DiagramList loaded = storedAndLoaded();
    loaded[0]->Name = "a2";
    loaded.push_back(Entry("d"));
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
    const auto before = snapshot();
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(reload().size(), 4u);
}

TEST_F(StoredTextTest, CopyWritesOneRecordAndDeleteRemovesOne)
{
    DiagramList loaded = storedAndLoaded();
    const auto start = snapshot();

    auto copy = std::make_shared<Diagram>(loaded[1]->DeepCopy());
    loaded.push_back(copy);
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, copy->ID));
    const auto copied = snapshot();
    EXPECT_EQ(changedKeys(start, copied), (QStringList{StoreKeys::kIdList, StoreKeys::RecordKey(copy->ID)}));
    // The source's text was read for the copy; the source itself still reads it from the store.
    EXPECT_FALSE(loaded[1]->DiagramJson.isLoaded());

    const QString gone = loaded[0]->ID;
    loaded.erase(loaded.begin());
    // One still listed is never deleted.
    EXPECT_FALSE(SaveDiagramHelper::DeleteDiagram(loaded, loaded[0]->ID));
    EXPECT_EQ(snapshot(), copied);
    ASSERT_TRUE(SaveDiagramHelper::DeleteDiagram(loaded, gone));
    EXPECT_EQ(changedKeys(copied, snapshot()), (QStringList{StoreKeys::kIdList, StoreKeys::RecordKey(gone)}));
    EXPECT_EQ(storedList(StoreKeys::kIdList), ids(loaded));

    const DiagramList again = reload();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[2]->Name, "b");
    EXPECT_EQ(again[2]->DiagramJson, texts[1]);
    EXPECT_EQ(again[2]->Image->GetPixels(), again[0]->Image->GetPixels());
}

// A record whose members read but whose diagram text is damaged lists, and stays as it is stored
// once its text turns out unreadable: never written over, never copied, still in the id list.
TEST_F(StoredTextTest, TextFoundDamagedWhenReadLateIsKeptAndListedAsUnreadable)
{
    DiagramList loaded = storedAndLoaded();
    const QString damagedId = loaded[1]->ID;
    const QString damaged = QStringLiteral("{\"ID\":\"%1\",\"Name\":\"b\",\"DiagramJson\":\"{\\q}\"}").arg(damagedId);
    put(StoreKeys::RecordKey(damagedId), damaged);
    loaded = reload();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_TRUE(SaveDiagramHelper::UnreadableIds().isEmpty());

    QString error;
    EXPECT_FALSE(loaded[1]->DiagramJson.Load(&error));
    EXPECT_TRUE(loaded[1]->DiagramJson.failed());
    EXPECT_EQ(QString(loaded[1]->DiagramJson), QString());
    EXPECT_EQ(error, QStringLiteral("The record is not valid JSON."));
    EXPECT_EQ(SaveDiagramHelper::UnreadableIds(), QStringList{damagedId});
    ASSERT_EQ(errorEvents("SaveDiagramHelper.LoadDiagram").size(), 1);
    EXPECT_TRUE(errorEvents("SaveDiagramHelper.LoadDiagram")[0].contains(damagedId));

    const auto before = snapshot();
    loaded[0]->Name = "a2";
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(damagedId)), damaged);
    // Named on its own, or copied, it fails and nothing is written.
    loaded[1]->Name = "renamed";
    EXPECT_FALSE(SaveDiagramHelper::SaveDiagram(loaded, damagedId));
    EXPECT_FALSE(SaveDiagramHelper::SaveDiagram(loaded, QString()));
    auto copy = std::make_shared<Diagram>(loaded[1]->DeepCopy());
    EXPECT_TRUE(copy->DiagramJson.failed());
    loaded.push_back(copy);
    EXPECT_FALSE(SaveDiagramHelper::SaveDiagram(loaded, copy->ID));
    loaded.pop_back();
    EXPECT_EQ(store->GetString(StoreKeys::RecordKey(damagedId)), damaged);
    EXPECT_FALSE(store->HasKey(StoreKeys::RecordKey(copy->ID)));
    EXPECT_EQ(storedList(StoreKeys::kIdList), ids(loaded));
    EXPECT_EQ(changedKeys(before, snapshot()), QStringList{StoreKeys::RecordKey(loaded[0]->ID)});

    // A text put in its place (a backup restored over it) replaces it.
    loaded[1]->DiagramJson = texts[1];
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(loaded, damagedId));
    EXPECT_TRUE(SaveDiagramHelper::UnreadableIds().isEmpty());
    EXPECT_EQ(reload(true)[1]->DiagramJson, texts[1]);
}

// The summary and the whole read take the same records as the engine's reader, with the same values.
TEST(DiagramRecordReader, ReadsWhatTheWholeRecordReaderReads)
{
    struct Case
    {
        const char *record;
        bool summary; // whether the summary reads (the whole read also needs the text to)
    };
    const std::vector<Case> cases = {
        {R"({"ID":"x","Name":"n","Detail":"d","Link":"l","Category":2,"DiagramJson":"{\"Persons\":[]}","UserId":"u","UserName":"v"})", true},
        {R"({"Name":"first","Name":"last wins","DiagramJson":null,"Category":null})", true},
        {R"({"Name":7,"Name":"a text after a number"})", true},
        {R"({"Name":"a number after a text","Name":7})", false},
        {"\xEF\xBB\xBF{\"Name\":\"after a byte order mark\"}", true},
        {R"({"Category":2.0,"Unknown":[1,{"a":[true,false,null,-0.5e3]}]})", true},
        {R"({"Category":2.5})", false},
        {R"({"Category":4294967296})", false},
        {R"({"Category":100000000000000000000000})", false},
        {R"({"Category":"2"})", false},
        {R"({"DiagramJson":5})", false},
        {R"({"DiagramJson":"bad escape \q"})", true},
        {R"({"Name":"n","DiagramJson":"{\"Persons\":\q}"})", true},
        {R"({"Name":"n","DiagramJson":"{\"Persons\":\q}"})", true},
        {R"({"DiagramJson":"lone half \udc00"})", true},
        {R"({"Name":"lone half \udc00"})", false},
        {R"({"Unknown":tru})", false},
        {R"({"Unknown":"bad escape \q"})", false},
        {R"({"ID":"x"} trailing)", false},
        {R"({"ID":"x"}})", false},
        {R"({"ID":"x",})", false},
        {R"(["not", "an object"])", false},
        {R"("a text")", false},
        {"", false},
        {"   ", false},
        {"{\"Name\":\"raw \x01 control\"}", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        const QByteArray record(c.record);
        DiagramRecordFields summary, whole;
        QString summaryError, wholeError, engineError;
        const bool summaryRead = DiagramRecordReader::Read(record, false, &summary, &summaryError);
        const bool wholeRead = DiagramRecordReader::Read(record, true, &whole, &wholeError);
        const auto engine = SaveDiagramHelper::MakeDiagramFromJson(QString::fromUtf8(record), &engineError);
        EXPECT_EQ(summaryRead, c.summary);
        EXPECT_EQ(wholeRead, engine.has_value());
        EXPECT_TRUE(summaryRead || !wholeRead);
        if (!engine) {
            EXPECT_EQ(wholeError, engineError);
            continue;
        }
        EXPECT_EQ(whole.ID, engine->ID);
        EXPECT_EQ(whole.Name, engine->Name);
        EXPECT_EQ(whole.Detail, engine->Detail);
        EXPECT_EQ(whole.Link, engine->Link);
        EXPECT_EQ(Category(whole.Category), engine->Category);
        EXPECT_EQ(whole.DiagramJson, QString(engine->DiagramJson));
        EXPECT_EQ(whole.UserId, engine->UserId);
        EXPECT_EQ(whole.UserName, engine->UserName);
        EXPECT_EQ(summary.Name, whole.Name);
        EXPECT_TRUE(summary.DiagramJson.isEmpty());
    }
}
