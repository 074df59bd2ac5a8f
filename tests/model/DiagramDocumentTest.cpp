// The document keeps the text's order and finds records by id through its index; both must agree
// with a plain scan of the rows after every change.
#include "model/DiagramDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace relmap;

namespace {

// The first row of that kind with the id, found the slow way.
int ScanFor(const DiagramDocument &d, NodeKind kind, const QString &id)
{
    auto scan = [&id](const auto &rows) {
        // Rows with an empty ID may exist but count as having no id. Without this check a lookup
        // of "" in the rows b, a, "", b would give 2, where the document must answer -1.
        if (id.isEmpty())
            return -1;
        // Scanning from the front makes the first of several equal ids win: b in those same rows
        // gives 0, not 3.
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[size_t(i)].record.ID == id)
                return i;
        return -1;
    };
    switch (kind) {
    case NodeKind::Person:
        return scan(d.persons());
    case NodeKind::Relation:
        return scan(d.relations());
    case NodeKind::Group:
        break;
    }
    return scan(d.groups());
}

// Takes empty and repeated person ids along as they stand, so comparing the list checks the number
// of rows and their order at once. Relations and groups are not looked at.
QStringList Ids(const DiagramDocument &d)
{
    QStringList out;
    for (const auto &p : d.persons())
        out << p.record.ID;
    return out;
}

// Asks for ids that are present, absent, empty or of another kind, so stale entries left by a
// removal show up as well as missing ones. An id that a test uses but this list lacks goes
// unchecked.
void ExpectIndexAgrees(const DiagramDocument &d, const std::string &label)
{
    for (NodeKind kind : {NodeKind::Person, NodeKind::Relation, NodeKind::Group})
        for (const char *id : {"", "a", "b", "c", "d", "r", "g", "x"})
            EXPECT_EQ(d.indexOf(kind, id), ScanFor(d, kind, id)) << label << " " << id;
}

Person P(const QString &id, const QString &name = {})
{
    Person p;
    p.ID = id;
    p.Name = name;
    return p;
}

} // namespace

// Reading a text keeps rows with empty or repeated IDs, where insert would refuse them; lookups by
// id then see the first b and not the row without an id.
TEST(DiagramDocument, KeepsTheTextsOrderAndFindsTheFirstOfAnId)
{
    DiagramDocument d;
    QString error;
    ASSERT_TRUE(d.FromText(
        R"({"Persons":[{"ID":"b","Name":"first b","x":1,"y":2},{"ID":"a"},{"ID":""},{"ID":"b","Name":"second b"}],)"
        R"("Relations":[{"ID":"r"}],"Groups":[{"ID":"g","personIDs":["a"]}]})",
        &error))
        << error.toStdString();
    EXPECT_EQ(Ids(d), QStringList({"b", "a", "", "b"}));
    ASSERT_NE(d.person("b"), nullptr);
    EXPECT_EQ(d.person("b")->Name, "first b");
    EXPECT_EQ(d.position(NodeKind::Person, "b"), QPointF(1, 2));
    EXPECT_EQ(d.person(""), nullptr);
    EXPECT_EQ(d.relation("b"), nullptr);
    ASSERT_NE(d.group("g"), nullptr);
    EXPECT_EQ(d.group("g")->personIDs, QStringList({"a"}));
    ExpectIndexAgrees(d, "read");
}

// The steps run on one document, each from the state the step before left, so an added or moved
// step changes the expected ids of those after it.
TEST(DiagramDocument, ChangesKeepTheIndexAndTheOrder)
{
    struct Step
    {
        const char *label;
        std::function<bool(DiagramDocument &)> change;
        bool done;
        QStringList ids;
    };
    // insert refuses an empty or taken id and treats a place past the end, 99 with three rows, as
    // the end, while append accepts a second b. Removing the first b from b, c, a, d, b must then
    // move the answer for b from row 0 to row 3.
    const Step steps[] = {
        {"append at the end", [](DiagramDocument &d) { return d.insert(P("a"), {}); }, true, {"a"}},
        {"insert in front", [](DiagramDocument &d) { return d.insert(P("b"), {}, 0); }, true, {"b", "a"}},
        {"insert between", [](DiagramDocument &d) { return d.insert(P("c"), {}, 1); }, true, {"b", "c", "a"}},
        {"a taken id", [](DiagramDocument &d) { return d.insert(P("a"), {}); }, false, {"b", "c", "a"}},
        {"an empty id", [](DiagramDocument &d) { return d.insert(P(""), {}); }, false, {"b", "c", "a"}},
        {"past the end", [](DiagramDocument &d) { return d.insert(P("d"), {}, 99); }, true, {"b", "c", "a", "d"}},
        {"a second b, kept", [](DiagramDocument &d) { d.append(P("b", "second"), {}); return true; }, true,
         {"b", "c", "a", "d", "b"}},
        {"remove the first b", [](DiagramDocument &d) { return d.remove(NodeKind::Person, "b"); }, true,
         {"c", "a", "d", "b"}},
        {"the second b is found", [](DiagramDocument &d) { return d.person("b")->Name == "second"; }, true,
         {"c", "a", "d", "b"}},
        {"remove a relation id", [](DiagramDocument &d) { return d.remove(NodeKind::Relation, "a"); }, false,
         {"c", "a", "d", "b"}},
        {"remove the middle", [](DiagramDocument &d) { return d.remove(NodeKind::Person, "a"); }, true,
         {"c", "d", "b"}},
        {"change a record", [](DiagramDocument &d) { return d.setRecord(P("d", "renamed")); }, true, {"c", "d", "b"}},
        {"change an unknown one", [](DiagramDocument &d) { return d.setRecord(P("x")); }, false, {"c", "d", "b"}},
        {"move", [](DiagramDocument &d) { return d.setPosition(NodeKind::Person, "d", {5, 6}); }, true,
         {"c", "d", "b"}},
        {"move an unknown one", [](DiagramDocument &d) { return d.setPosition(NodeKind::Group, "d", {}); }, false,
         {"c", "d", "b"}},
        {"clear", [](DiagramDocument &d) { d.clearRecords(); return true; }, true, {}},
    };
    DiagramDocument d;
    for (const Step &s : steps) {
        EXPECT_EQ(s.change(d), s.done) << s.label;
        EXPECT_EQ(Ids(d), s.ids) << s.label;
        ExpectIndexAgrees(d, s.label);
    }
}

// The picture of the second person cannot be decoded. The read stops there, with ok already
// stored, bad left out and the last person not reached.
TEST(DiagramDocument, ABrokenPictureKeepsTheRecordsBeforeIt)
{
    DiagramDocument d;
    d.config.Title = "kept until the text's own settings are read";
    QString error;
    EXPECT_FALSE(d.FromText(R"({"Config":{"Title":"T"},"Persons":[{"ID":"ok"},)"
                            R"({"ID":"bad","PictureBase64":"!!notbase64"},{"ID":"never"}]})",
                            &error));
    EXPECT_TRUE(error.startsWith("person bad: ")) << error.toStdString();
    EXPECT_EQ(Ids(d), QStringList({"ok"}));
    EXPECT_EQ(d.config.Title, "T");

    // Text that does not parse at all fails before anything is changed, unlike the partial read
    // above.
    DiagramDocument untouched;
    untouched.config.Title = "stays";
    EXPECT_FALSE(untouched.FromText("not json", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(untouched.config.Title, "stays");
    EXPECT_EQ(untouched.count(NodeKind::Person), 0);
}

// ChangedFields gives a mask of the RecordField bits. It is compared for equality, so a bit too
// many fails just like a missing one.
TEST(NodeRecord, ChangedFieldsNameWhatAConsumerMustRedraw)
{
    Person person = P("p", "Ann");
    Relation relation;
    relation.ID = "r";
    Group group;
    group.ID = "g";
    using namespace RecordField;
    struct Case
    {
        const char *label;
        NodeRecord before;
        std::function<void(NodeRecord &)> change;
        unsigned fields;
    };
    // Most changes work on a copy of before through std::get, which throws if the record holds
    // another kind, so before and change must match. The last case swaps the kind itself and
    // expects All.
    const Case cases[] = {
        {"nothing", person, [](NodeRecord &) {}, 0u},
        {"a name", person, [](NodeRecord &r) { std::get<Person>(r).Name = "Bea"; }, Label},
        {"a nickname", person, [](NodeRecord &r) { std::get<Person>(r).Nickname = "B"; }, Label},
        {"the memo", person, [](NodeRecord &r) { std::get<Person>(r).Memo = "notes"; }, Memo},
        {"a picture", person,
         [](NodeRecord &r) {
             QImage image(2, 2, QImage::Format_ARGB32);
             image.fill(Qt::red);
             std::get<Person>(r).Picture = Texture2D::FromImage(image);
         },
         Picture},
        {"a scale and a colour", person,
         [](NodeRecord &r) {
             std::get<Person>(r).ObjectScale = 2;
             std::get<Person>(r).FrameColor = {1, 0, 0, 1};
         },
         Look},
        {"a mother", person, [](NodeRecord &r) { std::get<Person>(r).MotherID = "m"; }, Links},
        {"an end", relation, [](NodeRecord &r) { std::get<Relation>(r).Persons.append({"p", ArrowType::Nothing}); },
         Links},
        {"an end's arrow", relation, [](NodeRecord &r) { std::get<Relation>(r).IsEachArrow = true; }, Links},
        {"a relation's line and name", relation,
         [](NodeRecord &r) {
             std::get<Relation>(r).LineWidth = 3;
             std::get<Relation>(r).Name = "x";
         },
         Line | Label},
        {"a member", group, [](NodeRecord &r) { std::get<Group>(r).personIDs << "p"; }, Links},
        {"a group's fill", group, [](NodeRecord &r) { std::get<Group>(r).GroupBackColor = {0, 0, 1, 1}; }, Line},
        {"another kind", person, [&relation](NodeRecord &r) { r = relation; }, All},
    };
    for (const Case &c : cases) {
        NodeRecord after = c.before;
        c.change(after);
        EXPECT_EQ(ChangedFields(c.before, after), c.fields) << c.label;
        // Swapping the two sides must not matter: a picture added and the same picture taken away
        // give the same mask.
        EXPECT_EQ(ChangedFields(after, c.before), c.fields) << c.label << ", the other way";
    }
}

// A key stands for one row, not for an id or an index. The rows go from "", a, a to b, "", a, a,
// then lose the first a and gain c at 1, ending as b, c, "", a.
TEST(DiagramDocument, ARowKeyFindsItsRowWhateverComesAndGoesAroundIt)
{
    DiagramDocument d;
    const RowKey unnamed = d.append(P("", "no id"), {});
    const RowKey first = d.append(P("a", "first a"), {});
    const RowKey second = d.append(P("a", "second a"), {});
    d.restore(P("b"), {}, 0);
    ASSERT_TRUE(d.remove(NodeKind::Person, "a"));
    d.restore(P("c"), {}, 1);
    // The key of the removed row must not pass to the remaining a, though that one now answers to
    // the same id.
    EXPECT_EQ(d.personByKey(first), nullptr);
    ASSERT_NE(d.personByKey(unnamed), nullptr);
    EXPECT_EQ(d.personByKey(unnamed)->Name, "no id");
    ASSERT_NE(d.personByKey(second), nullptr);
    EXPECT_EQ(d.personByKey(second)->Name, "second a");
    EXPECT_EQ(d.relationByKey(second), nullptr);
    EXPECT_EQ(Ids(d), QStringList({"b", "c", "", "a"}));
}
