#include "tests/common/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

using relmap::test::run;

QJsonDocument readJson(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QJsonDocument::fromJson(f.readAll());
}

// The script of the test data run through the app on a new data folder; returns the diagram text
// stored under the title, as relmap-cli shows it.
QJsonObject runAndShow(const QTemporaryDir &dir, const char *script, const char *lang, const QString &title)
{
    const QString data = dir.filePath("data");
    EXPECT_TRUE(QFile::copy(QString(RELMAP_TEST_DATA "/") + script, dir.filePath(script)));
    const auto app = run(RELMAP_APP, {"--headless", "--lang", lang, "--data-dir", data, "--script", dir.filePath(script)},
                         dir.path());
    EXPECT_EQ(app.code, 0) << app.err.toStdString();
    for (const QString &id : run(RELMAP_CLI, {"--data-dir", data, "ids"}, dir.path()).out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject text =
            QJsonDocument::fromJson(run(RELMAP_CLI, {"--data-dir", data, "show", id}, dir.path()).out.toUtf8())["DiagramJson"]
                .toObject();
        if (text["Config"]["Title"].toString() == title)
            return text;
    }
    ADD_FAILURE() << "no diagram titled " << title.toStdString();
    return {};
}

// Screenshots kept beside the others, to be looked at.
void keepShots(const QTemporaryDir &dir, const QString &prefix, std::initializer_list<const char *> shots)
{
    for (const char *shot : shots) {
        const QString to = QDir::current().filePath(QString("%1-%2.png").arg(prefix, shot));
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(dir.filePath(QString("%1.png").arg(shot)), to)) << shot;
    }
}

// Every node part the dump shows lies between the header and the main menu.
void expectNodesInView(const QString &dumpFile)
{
    QRectF header, menu, nodes;
    for (const QJsonValue &v : readJson(dumpFile).array()) {
        const QJsonObject o = v.toObject();
        const QJsonArray r = o["rect"].toArray();
        if (r.size() != 4 || !o["active"].toBool())
            continue;
        const QRectF rect(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
        const QString path = o["path"].toString();
        if (path == "Canvas/Header")
            header = rect;
        else if (path == "Canvas/MainMenu")
            menu = rect;
        else if (path.startsWith("ObjectsArea/") && !path.contains("/Menu"))
            nodes |= rect;
    }
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_GE(nodes.left(), 0);
    EXPECT_LE(nodes.right(), 1080);
    EXPECT_GE(nodes.top(), header.bottom());
    EXPECT_LE(nodes.bottom(), menu.top());
}

struct Placed
{
    QString name;
    QPointF at;
};

std::map<QString, Placed> placedByID(const QJsonArray &records)
{
    std::map<QString, Placed> out;
    for (const QJsonValue &r : records)
        out[r["ID"].toString()] = {r["Name"].toString(), {r["x"].toDouble(), r["y"].toDouble()}};
    return out;
}

} // namespace

// Built through the screens and arranged: the stored places read as the records say (parents above
// their children, spouses side by side, each family's children under their own parents with no other
// family's line over them), the lines drawn join exactly the persons of each family, and the view
// shows the whole tree.
TEST(ArrangeAppTest, AFamilyTreeArrangedReadsAsItsRecords)
{
    for (const char *lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        QTemporaryDir dir;
        const QJsonObject tree = runAndShow(dir, "arrange-tree.txt", lang, "Kowalski");
        keepShots(dir, QString("arrange-%1").arg(lang), {"tree-built", "tree-arranged"});
        const QJsonArray records = tree["Persons"].toArray();
        ASSERT_EQ(records.size(), 7);
        const auto placed = placedByID(records);

        // What the lines must show: each family with children as one drawing of parents and
        // children, each couple without children as the two of them.
        std::map<std::pair<QString, QString>, std::set<QString>> families;
        std::set<std::set<QString>> couples;
        for (const QJsonValue &r : records) {
            const QString father = r["FatherID"].toString(), mother = r["MotherID"].toString();
            const QPointF at = placed.at(r["ID"].toString()).at;
            if (!father.isEmpty() || !mother.isEmpty()) {
                auto &family = families[{father, mother}];
                family.insert(r["Name"].toString());
                for (const QString &parent : {father, mother})
                    if (!parent.isEmpty()) {
                        family.insert(placed.at(parent).name);
                        EXPECT_GT(placed.at(parent).at.y(), at.y()) << "parent above child";
                    }
            }
            if (const QString spouse = r["SpouseID"].toString(); !spouse.isEmpty()) {
                EXPECT_EQ(placed.at(spouse).at.y(), at.y()) << "spouses on one row";
                couples.insert({r["Name"].toString(), placed.at(spouse).name});
            }
        }
        std::set<std::set<QString>> expected;
        for (const auto &[parents, members] : families) {
            expected.insert(std::set<QString>(members.begin(), members.end()));
            couples.erase({placed.at(parents.first).name, placed.at(parents.second).name});
        }
        expected.insert(couples.begin(), couples.end());
        std::set<std::set<QString>> drawn;
        for (const QJsonValue &joined : readJson(dir.filePath("tree-lines.json")).array()) {
            std::set<QString> names;
            for (const QJsonValue &name : joined.toArray())
                names.insert(name.toString());
            drawn.insert(names);
        }
        EXPECT_EQ(drawn, expected);

        // Each family's stretch, from its parents' middle to its outermost children, is its own.
        std::vector<std::pair<double, double>> stretches;
        for (const auto &[parents, members] : families) {
            const double middle = (placed.at(parents.first).at.x() + placed.at(parents.second).at.x()) / 2;
            double lo = middle, hi = middle;
            for (const auto &[id, p] : placed)
                if (members.count(p.name) && id != parents.first && id != parents.second) {
                    lo = std::min(lo, p.at.x());
                    hi = std::max(hi, p.at.x());
                }
            for (const auto &[otherLo, otherHi] : stretches)
                EXPECT_TRUE(hi < otherLo || otherHi < lo) << "two families' children interleave";
            stretches.push_back({lo, hi});
        }
        expectNodesInView(dir.filePath("tree-arranged.json"));
    }
}

// A correlation diagram of two unlinked parts and a loner, arranged: the parts stand near each other,
// each relation between its persons, and the view shows all of it.
TEST(ArrangeAppTest, ACorrelationDiagramArrangedStaysTogetherInView)
{
    QTemporaryDir dir;
    const QJsonObject diagram = runAndShow(dir, "arrange-correlation.txt", "en", "Book club");
    keepShots(dir, "arrange", {"correlation-built", "correlation-arranged"});
    const auto persons = placedByID(diagram["Persons"].toArray());
    const QJsonArray relations = diagram["Relations"].toArray();
    ASSERT_EQ(persons.size(), 6u);
    ASSERT_EQ(relations.size(), 3);
    // Grid cells are a node and a gap: 300 + 80 wide, 380 + 80 high.
    const double cell = std::hypot(380, 460);
    std::vector<QPointF> all;
    for (const auto &[id, p] : persons)
        all.push_back(p.at);
    for (const QJsonValue &r : relations) {
        const QPointF at(r["x"].toDouble(), r["y"].toDouble());
        all.push_back(at);
        const QJsonArray ends = r["Persons"].toArray();
        ASSERT_EQ(ends.size(), 2) << r["Name"].toString().toStdString();
        for (const QJsonValue &end : ends) {
            const QPointF d = persons.at(end["PersonID"].toString()).at - at;
            EXPECT_LE(std::hypot(d.x(), d.y()), 2.5 * cell) << r["Name"].toString().toStdString();
        }
    }
    // No node stands more than two cells from every other.
    for (size_t i = 0; i < all.size(); ++i) {
        double nearest = 1e300;
        for (size_t j = 0; j < all.size(); ++j)
            if (j != i)
                nearest = std::min(nearest, std::hypot(all[i].x() - all[j].x(), all[i].y() - all[j].y()));
        EXPECT_LE(nearest, 2 * cell) << i;
    }
    expectNodesInView(dir.filePath("correlation-arranged.json"));
}
