/*
 * Tests the process-wide diagram list: how it is filled from the store, and how entries are found
 * and replaced by id. The list is a static member, so a test either assigns it directly or loads
 * it from records planted through the store fixture.
 */
#include "storage/ListCommon.h"
#include "StoreFixture.h"
#include "storage/SaveDiagramHelper.h"

using namespace relmap;
using relmap::test::StoreFixture;

namespace {

DiagramPtr Entry(const QString &id, const QString &name)
{
    auto d = std::make_shared<Diagram>();
    d->ID = id;
    d->Name = name;
    return d;
}

using ListCommonTest = StoreFixture;

} // namespace

TEST_F(ListCommonTest, StoreIsReadOncePerProcessEvenAfterAFailure)
{
    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram({Entry("a", "first")}, QString()));
    put(QStringLiteral("dsb"), QStringLiteral("{broken"));
    putList(QStringLiteral("ds"), {"a", "b"});

    EXPECT_FALSE(ListCommon::LoadDiagrams());
    ASSERT_TRUE(ListCommon::_Diagrams);
    EXPECT_EQ(ListCommon::_Diagrams->size(), 1u);

    ASSERT_TRUE(SaveDiagramHelper::SaveDiagram({Entry("c", "other")}, QString()));
    // The second call succeeds without reading again: the list still holds only a, although c has
    // been stored since.
    EXPECT_TRUE(ListCommon::LoadDiagrams());
    ASSERT_EQ(ListCommon::_Diagrams->size(), 1u);
    EXPECT_EQ(ListCommon::_Diagrams->front()->Name, QStringLiteral("first"));
}

TEST_F(ListCommonTest, LookUpAndReplaceByIdentifier)
{
    ListCommon::_Diagrams = DiagramList{Entry("a", "1"), Entry("b", "2"), Entry("b", "3")};
    EXPECT_EQ(ListCommon::FindDiagram("b")->Name, QStringLiteral("2"));
    EXPECT_EQ(ListCommon::FindDiagram("a")->Name, QStringLiteral("1"));
    EXPECT_EQ(ListCommon::FindDiagram("z"), nullptr);

    // Two entries share the id b, and only the first is replaced, so 3 stays; z matches nothing
    // and goes to the end.
    ListCommon::ReplaceDiagraOfSameDiagramId(Entry("b", "replaced"));
    ListCommon::ReplaceDiagraOfSameDiagramId(Entry("z", "appended"));
    QStringList names;
    for (const DiagramPtr &d : *ListCommon::_Diagrams)
        names << d->Name;
    EXPECT_EQ(names, (QStringList{"1", "replaced", "3", "appended"}));
}
