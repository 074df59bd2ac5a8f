/*
 * Checks list storage through PrefsUtility and the conversion of the older layout. That layout
 * keeps whole records in one list under "Diagrams"; a load through SaveDiagramHelper turns it into
 * an id list under "ds" plus one record under "ds" and the identifier. A conversion that fails
 * must leave the older value as it was.
 */
#include "storage/PrefsUtility.h"
#include "StoreFixture.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreKeys.h"

using namespace relmap;
using relmap::test::StoreFixture;

namespace {

class PrefsUtilityTest : public StoreFixture
{
protected:
    static QString Record(const QString &id, const QString &name)
    {
        Diagram d;
        d.ID = id;
        d.Name = name;
        return SaveDiagramHelper::MakeJsonFromDiagram(d);
    }
    const QString id1 = QStringLiteral("11111111111111111111111111111111");
    const QString id2 = QStringLiteral("22222222222222222222222222222222");
};

} // namespace

TEST_F(PrefsUtilityTest, ListsSurviveTheStoreAndAnAbsentKeyIsEmpty)
{
    const auto absent = PrefsUtility::LoadList(QStringLiteral("nothing"));
    ASSERT_TRUE(absent);
    EXPECT_TRUE(absent->isEmpty());

    ASSERT_TRUE(
        PrefsUtility::SaveList(QStringLiteral("names"), {QStringLiteral("日本語"), QStringLiteral("b")}));
    // Opens the file anew, so the list has to come from disk and not from the old store object.
    reopen();
    EXPECT_EQ(storedList(QStringLiteral("names")),
              (QStringList{QStringLiteral("日本語"), QStringLiteral("b")}));

    // A key that is present but holds no list is an error, unlike an absent key, and the message
    // quotes the key.
    put(QStringLiteral("text"), QStringLiteral("hello"));
    QString error;
    EXPECT_FALSE(PrefsUtility::LoadList(QStringLiteral("text"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"text\""))) << error.toStdString();
}

TEST_F(PrefsUtilityTest, OlderLayoutIsConvertedOnTheFirstLoad)
{
    putList(QStringLiteral("Diagrams"), {Record(id1, "first"), Record(id2, "second")});
    DiagramList list;
    ASSERT_TRUE(SaveDiagramHelper::LoadDiagram(list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Name, QStringLiteral("first"));
    EXPECT_EQ(list[1]->ID, id2);
    // The exact key list also shows that "Diagrams" is gone after the conversion.
    EXPECT_EQ(store->Keys(), (QStringList{"ds", "ds" + id1, "ds" + id2}));
    EXPECT_EQ(storedList("ds"), (QStringList{id1, id2}));
}

TEST_F(PrefsUtilityTest, FailedConversionLeavesTheOlderLayoutInPlace)
{
    // The conversion is all or nothing: the good first record must not be stored either.
    const QString older = PrefsUtility::Serialize({Record(id1, "first"), QStringLiteral("{damaged")});
    put(QStringLiteral("Diagrams"), older);
    DiagramList list;
    EXPECT_FALSE(SaveDiagramHelper::LoadDiagram(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(store->Keys(), QStringList{"Diagrams"});
    EXPECT_EQ(store->GetString(QStringLiteral("Diagrams")), older);
    const QStringList events = errorEvents("SaveDiagramHelper.LoadDiagram");
    ASSERT_EQ(events.size(), 1);
    // The message counts records from 1, so index 1 is reported as Record 2.
    EXPECT_TRUE(events[0].contains(QStringLiteral("Record 2"))) << events[0].toStdString();

    put(QStringLiteral("Diagrams"), QStringLiteral("not a list"));
    EXPECT_FALSE(SaveDiagramHelper::LoadDiagram(list));
    EXPECT_TRUE(store->HasKey(QStringLiteral("Diagrams")));
}

TEST_F(PrefsUtilityTest, ConversionKeepsEntriesAlreadyInTheNewLayout)
{
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram({std::make_shared<Diagram>()}, QString()));
    const QStringList existing = storedList("ds");
    putList(QStringLiteral("Diagrams"), {Record(id1, "older")});
    DiagramList list;
    ASSERT_TRUE(SaveDiagramHelper::LoadDiagram(list));
    // Converted identifiers go in front of those already listed.
    EXPECT_EQ(storedList("ds"), QStringList{id1} + existing);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(store->HasKey(QStringLiteral("Diagrams")));
}
