/*
 * Checks the text search over a diagram: how texts are folded before they are compared, which
 * records a query finds and in what order, and that a finder used again follows the edits made
 * since. Small documents are built with insert and searched through DiagramFinder. The hits are
 * reduced to their ids, so one list comparison covers both content and order.
 */
#include "model/DiagramFind.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

Person NamedPerson(const QString &id, const QString &name, const QString &nickname = {}, const QString &memo = {})
{
    Person p;
    p.ID = id;
    p.Name = name;
    p.Nickname = nickname;
    p.Memo = memo;
    return p;
}

QStringList Ids(const std::vector<FindHit> &hits)
{
    QStringList ids;
    for (const FindHit &hit : hits)
        ids.push_back(hit.id);
    return ids;
}

} // namespace

TEST(DiagramFind, FoldsCaseWidthKanaAndAccents)
{
    struct Case
    {
        const char *text, *query;
        bool found;
    };
    // Umlauts lose their dots but are not spelled out, so muller finds Müller and mueller does
    // not. Kana keep their voicing marks, as ガ and カ are different sounds, and half-width ｶﾞ, two
    // characters, must still match the single full-width ガ.
    const Case cases[] = {
        {"Anna Schmidt", "schmidt", true},
        {"ANNA", "anna", true},
        {"Müller", "muller", true},
        {"Müller", "MÜLLER", true},
        {"muller", "Müller", true},
        {"Müller", "mueller", false},
        {"Ｓｕｚｕｋｉ", "suzuki", true},
        {"suzuki", "ＳＵＺＵＫＩ", true},
        {"アイ", "ｱｲ", true},
        {"ｱｲ", "アイ", true},
        {"アイ", "あい", true},
        {"あい", "アイ", true},
        {"ガッコウ", "ｶﾞｯｺｳ", true},
        {"がっこう", "ガッコウ", true},
        {"ガ", "カ", false},
        {"パン", "ハン", false},
        {"José", "jose", true},
        {"Ærø", "ærø", true},
        {"山田", "山", true},
        {"山田", "田中", false},
    };
    for (const Case &c : cases) {
        const bool found = FoldForFind(QString::fromUtf8(c.text)).contains(FoldForFind(QString::fromUtf8(c.query)));
        EXPECT_EQ(found, c.found) << c.text << " / " << c.query;
    }
}

TEST(DiagramFind, FindsEveryKindByItsTextsInOrder)
{
    DiagramDocument document;
    document.insert(NamedPerson("p1", "Anna Berg", "Annie"), {});
    document.insert(NamedPerson("p2", "Ben", "", "met at the Berghain"), {});
    document.insert(NamedPerson("p3", "Carl", "Bergy"), {});
    document.insert(NamedPerson("p4", "Dora"), {});
    Relation relation;
    relation.ID = "r1";
    relation.Name = "Eisberg club";
    document.insert(relation, {});
    Group group;
    group.ID = "g1";
    group.Name = "BERGEN";
    document.insert(group, {});

    DiagramFinder finder;
    const std::vector<FindHit> hits = finder.Find(document, "berg");
    // p2 is found by its memo, p3 by its nickname, and Eisberg matches in the middle of a word;
    // persons come first, then relations, then groups.
    EXPECT_EQ(Ids(hits), QStringList({"p1", "p2", "p3", "r1", "g1"}));
    EXPECT_EQ(hits[3].kind, NodeKind::Relation);
    EXPECT_EQ(hits[4].kind, NodeKind::Group);
    EXPECT_EQ(hits[0].key, document.persons()[0].key);

    // A blank query finds nothing rather than every record.
    for (const char *nothing : {"", "   ", "xyz"})
        EXPECT_TRUE(finder.Find(document, nothing).empty()) << nothing;
    // A match never runs from one text into the next.
    EXPECT_TRUE(finder.Find(document, "berg\nannie").empty());
    EXPECT_TRUE(finder.Find(document, "bergannie").empty());
}

// The folded texts are kept between keystrokes, yet an edited, added or removed record is found as
// it now stands.
TEST(DiagramFind, FollowsTheDocumentBetweenFinds)
{
    DiagramDocument document;
    document.insert(NamedPerson("p1", "Anna"), {});
    document.insert(NamedPerson("p2", "Ben"), {});
    DiagramFinder finder;
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p1"}));

    // Hanna contains anna, so a folded text kept from Ben would miss it.
    document.setRecord(NamedPerson("p2", "Hanna"));
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p1", "p2"}));
    document.remove(NodeKind::Person, "p1");
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p2"}));
    // The id p1 returns with a new name at row 0, so the order shows that hits follow the rows,
    // not the time of insertion.
    document.insert(NamedPerson("p1", "Joanna"), {}, 0);
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p1", "p2"}));
    document.setRecord(NamedPerson("p2", "Ben", "", "anna's brother"));
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p1", "p2"}));
    document.setRecord(NamedPerson("p2", "Ben"));
    EXPECT_EQ(Ids(finder.Find(document, "anna")), QStringList({"p1"}));
}
