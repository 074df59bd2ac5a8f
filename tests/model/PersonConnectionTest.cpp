/*
 * Builds one small family, plus a relation and two groups, in a DiagramDocument and searches it
 * for paths between two persons. FindConnection returns a Connection of steps. ConnectionWords,
 * KinshipTerm and KinshipWords then turn that same object into text, in the language last given to
 * Localization::Install. Each wording check therefore installs its language first, and TearDown
 * uninstalls it. Ids are lowercase and names capitalised, so an id that slips into a sentence
 * makes the comparison fail.
 */
#include "model/PersonConnection.h"

#include "platform/Localization.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// Gus and Greta have Anna and Bob. Anna and Carl have Dan, whose child is Kim. Bob has Ivy with Zoe,
// his wife, and Jon with Yara; Ivy's child is Lea. Dan, Frank and Xavier are colleagues; Frank and
// Gina sing in a choir; Anna and Lea are in a group with no one else; Hank knows no one.
class PersonConnectionTest : public ::testing::Test
{
protected:
    // Gus names Greta as his spouse before she is inserted, so this setup relies on insert
    // accepting links to ids the document does not hold yet.
    void SetUp() override
    {
        person("gus", "Gus", "", "", "greta");
        person("greta", "Greta");
        person("anna", "Anna", "gus", "greta", "carl");
        person("bob", "Bob", "gus", "greta", "zoe");
        // Only Anna's record holds this marriage; Carl's own spouse stays empty. The one-step path
        // from Carl to Anna is found only if a spouse link can be followed from either end.
        person("carl", "Carl");
        person("dan", "Dan", "carl", "anna");
        person("kim", "Kim", "dan");
        person("zoe", "Zoe");
        person("yara", "Yara");
        person("ivy", "Ivy", "bob", "zoe");
        person("jon", "Jon", "bob", "yara");
        person("lea", "Lea", "", "ivy");
        person("frank", "Frank");
        person("xavier", "Xavier");
        person("gina", "Gina");
        person("hank", "Hank");
        Relation colleagues;
        colleagues.ID = "r1";
        colleagues.Name = "colleagues";
        // Xavier and Frank stand first and last in the list, with Dan between them, so their
        // one-step path shows that all the ends are joined and not just neighbouring ones.
        colleagues.Persons = {{"xavier"}, {"dan"}, {"frank"}};
        document.insert(colleagues, {});
        group("g1", "Choir", {"frank", "gina"});
        group("g2", "Cousins", {"anna", "lea"});
    }
    void TearDown() override { Localization::Uninstall(); }

    // The assertion leaves only this helper when it fails. SetUp would go on to the next person,
    // and GoogleTest would then skip the test body.
    void person(const QString &id, const QString &name, const QString &father = {}, const QString &mother = {},
                const QString &spouse = {})
    {
        Person p;
        p.ID = id;
        p.Name = name;
        p.FatherID = father;
        p.MotherID = mother;
        p.SpouseID = spouse;
        ASSERT_TRUE(document.insert(p, {}));
    }
    void group(const QString &id, const QString &name, const QStringList &members)
    {
        Group g;
        g.ID = id;
        g.Name = name;
        g.personIDs = members;
        ASSERT_TRUE(document.insert(g, {}));
    }

    DiagramDocument document;
};

} // namespace

TEST_F(PersonConnectionTest, FindsTheShortestWayAndSaysItInWords)
{
    // A null english means that only the persons and byGroups are compared, not the wording.
    struct Case
    {
        const char *from, *to;
        QStringList persons;
        const char *english, *japanese;
        bool byGroups;
    };
    // The records set no sex, so the words follow from parenthood. Kim is no one's parent and is a
    // "child", while Dan is Kim's father and so a "son". Anna and Lea share group g2, one step
    // apart, yet the four family steps win. Anna could reach Bob through Gus or Greta at equal
    // length; the expected list fixes Gus.
    const Case cases[] = {
        {"greta", "kim", {"greta", "anna", "dan", "kim"},
         "Greta — mother of → Anna — mother of → Dan — father of → Kim", "Greta — 母 → Anna — 母 → Dan — 父 → Kim", false},
        {"kim", "carl", {"kim", "dan", "carl"}, "Kim — child of → Dan — son of → Carl", "Kim — 子 → Dan — 息子 → Carl",
         false},
        {"carl", "anna", {"carl", "anna"}, "Carl — spouse of → Anna", "Carl — 配偶者 → Anna", false},
        // A relation of three is one step between any two of its ends.
        {"xavier", "frank", {"xavier", "frank"}, "Xavier — colleagues (relation) — Frank",
         "Xavier — colleagues（関係） — Frank", false},
        {"carl", "xavier", {"carl", "dan", "xavier"}, "Carl — father of → Dan — colleagues (relation) — Xavier",
         "Carl — 父 → Dan — colleagues（関係） — Xavier", false},
        // Groups only when nothing else joins the two; then every group counts.
        {"anna", "lea", {"anna", "gus", "bob", "ivy", "lea"}, nullptr, nullptr, false},
        {"dan", "gina", {"dan", "frank", "gina"}, "Dan — colleagues (relation) — Frank — Choir (group) — Gina",
         "Dan — colleagues（関係） — Frank — Choir（グループ） — Gina", true},
    };
    for (const Case &c : cases) {
        const Connection connection = FindConnection(document, c.from, c.to);
        ASSERT_TRUE(connection.connected) << c.from << " " << c.to;
        EXPECT_EQ(connection.persons(), c.persons) << c.from << " " << c.to;
        EXPECT_EQ(connection.byGroups, c.byGroups) << c.from << " " << c.to;
        if (!c.english)
            continue;
        // The path is found once and worded twice, so the language counts when the words are made
        // and not when the search runs.
        for (const auto &[language, words] : {std::pair{SystemLanguage::English, c.english},
                                              std::pair{SystemLanguage::Japanese, c.japanese}}) {
            ASSERT_TRUE(Localization::Install(language));
            EXPECT_EQ(ConnectionWords(document, connection), QString::fromUtf8(words));
        }
    }
    // Three persons make two steps: steps[0] is Carl to Dan, steps[1] is Dan to Xavier. via holds
    // the id of the relation or group that joins the two, not its name.
    const Connection viaRelation = FindConnection(document, "carl", "xavier");
    EXPECT_EQ(viaRelation.steps[1].kind, LinkKind::Relation);
    EXPECT_EQ(viaRelation.steps[1].via, "r1");
    EXPECT_EQ(FindConnection(document, "dan", "gina").steps[1].via, "g1");
}

TEST_F(PersonConnectionTest, ReportsWhoIsNotConnected)
{
    // Three different reasons for having no path: a person without links, an id the document does
    // not hold, and an empty id.
    for (const auto &[from, to] : {std::pair{"hank", "anna"}, std::pair{"anna", "nobody"}, std::pair{"", "anna"}}) {
        const Connection connection = FindConnection(document, from, to);
        EXPECT_FALSE(connection.connected) << from << " " << to;
        EXPECT_TRUE(connection.steps.empty());
        EXPECT_TRUE(ConnectionWords(document, connection).isEmpty());
    }
    // A person is connected to themselves by zero steps. Empty steps alone therefore don't mean
    // that there is no path; connected has to be read as well.
    const Connection self = FindConnection(document, "anna", "anna");
    EXPECT_TRUE(self.connected);
    EXPECT_TRUE(self.steps.empty());
}

// Damaged links: a person who is their own parent or spouse, a link to no one.
TEST_F(PersonConnectionTest, SurvivesLinksToItselfOrNoOne)
{
    // Odd is his own father and spouse, and his mother's id belongs to no record. The search must
    // still end, and must not put Odd twice or "ghost" at all into a path.
    person("odd", "Odd", "odd", "ghost", "odd");
    person("kid", "Kid", "odd");
    EXPECT_FALSE(FindConnection(document, "odd", "hank").connected);
    EXPECT_EQ(FindConnection(document, "kid", "odd").persons(), QStringList({"kid", "odd"}));
}

TEST_F(PersonConnectionTest, NamesTheKinshipBothWaysInBothLanguages)
{
    // english says what from is to to, and englishBack the reverse; the Japanese pair works the
    // same way.
    struct Case
    {
        const char *from, *to;
        const char *english, *englishBack, *japanese, *japaneseBack;
    };
    // Ivy and Jon share Bob but have different mothers, hence "half". Ivy is Lea's mother and so a
    // half-sister, while Jon has no child and stays a "half-sibling". Kim and Ivy get the same
    // English term both ways, but Japanese tells the cousin's child from the parent's cousin. Zoe
    // is Bob's wife and not Jon's mother, which makes her his step-mother.
    const Case cases[] = {
        {"anna", "dan", "mother", "son", "母", "息子"},
        {"greta", "dan", "grandmother", "grandson", "祖母", "孫息子"},
        {"gus", "kim", "great-grandfather", "great-grandchild", "曾祖父", "ひ孫"},
        {"anna", "bob", "sister", "brother", "姉妹", "兄弟"},
        {"ivy", "jon", "half-sister", "half-sibling", "異母姉妹", "異母きょうだい"},
        {"anna", "ivy", "aunt", "niece", "おば", "姪"},
        {"bob", "dan", "uncle", "nephew", "おじ", "甥"},
        {"dan", "ivy", "first cousin", "first cousin", "いとこ", "いとこ"},
        {"kim", "ivy", "first cousin once removed", "first cousin once removed", "いとこの子", "親のいとこ"},
        {"kim", "lea", "second cousin", "second cousin", "はとこ", "はとこ"},
        {"anna", "carl", "wife", "husband", "妻", "夫"},
        {"zoe", "jon", "step-mother", "step-child", "継母", "継子"},
        {"carl", "greta", "son-in-law", "mother-in-law", "義理の息子", "義母"},
        {"carl", "bob", "brother-in-law", "brother-in-law", "義理の兄弟", "義理の兄弟"},
    };
    for (const Case &c : cases) {
        const Connection connection = FindConnection(document, c.from, c.to);
        ASSERT_TRUE(connection.familyOnly()) << c.from << " " << c.to;
        // The pointers can be followed because the assertion above has passed: an id without a
        // record gives no connection.
        const QString from = document.person(c.from)->Name, to = document.person(c.to)->Name;
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
        EXPECT_EQ(KinshipTerm(document, connection), QString::fromUtf8(c.english)) << c.from << " " << c.to;
        // Two sentences are expected, from's first: "Anna is Dan's mother." and then "Dan is
        // Anna's son."
        EXPECT_EQ(KinshipWords(document, connection),
                  QStringList({QStringLiteral("%1 is %2's %3.").arg(from, to, QString::fromUtf8(c.english)),
                               QStringLiteral("%1 is %2's %3.").arg(to, from, QString::fromUtf8(c.englishBack))}));
        ASSERT_TRUE(Localization::Install(SystemLanguage::Japanese));
        EXPECT_EQ(KinshipWords(document, connection),
                  QStringList({QStringLiteral("%1は%2の%3です。").arg(from, to, QString::fromUtf8(c.japanese)),
                               QStringLiteral("%1は%2の%3です。").arg(to, from, QString::fromUtf8(c.japaneseBack))}))
            << c.from << " " << c.to;
    }
    // Paths through a relation or a group name no kinship.
    for (const auto &[from, to] : {std::pair{"carl", "xavier"}, std::pair{"dan", "gina"}})
        EXPECT_TRUE(KinshipWords(document, FindConnection(document, from, to)).isEmpty());
}
