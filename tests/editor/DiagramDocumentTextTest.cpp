// The diagram text written from the document alone must be the text the editor wrote by walking its
// scene, byte for byte: on the sample diagrams, the large benchmark diagram and the fuzz seeds.
#include "EditorFixture.h"

#include "editor/BackgroundController.h"
#include "editor/DiagramJson.h"
#include "editor/GroupController.h"
#include "editor/RelationController.h"
#include "model/DiagramDocument.h"
#include "model/DiagramText.h"
#include "tests/common/LargeDiagram.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

using namespace relmap;

namespace {

// What ToJson wrote before the document existed: every node controller of the scene in scene order,
// its position taken back to the text's units.
QString SceneWalkText(const Common &common, QPointF offset, std::optional<float> zoom = {})
{
    const Config &config = common.config();
    const float scale = zoom.value_or(config.DisplayScale);
    MyDiagram diagram;
    diagram.Config = JsonHelper::ToMyConfig(config);
    auto at = [&](const NodeController *c) {
        return JsonHelper::TextPosition(c->gameObject()->position(), offset, scale);
    };
    for (PersonController *p : common.GetPersons())
        diagram.Persons.append(JsonHelper::ToMyPerson(p->person(), at(p)));
    for (RelationController *c : common.GetRelations())
        diagram.Relations.append(JsonHelper::ToMyRelation(c->relation(), at(c)));
    for (GroupController *c : common.GetGroups())
        diagram.Groups.append(JsonHelper::ToMyGroup(c->group(), at(c)));
    return DiagramText::Write(diagram);
}

QString ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::vector<std::pair<QString, QString>> Samples()
{
    const QString data = QStringLiteral(RELMAP_TEST_DATA "/../..");
    std::vector<std::pair<QString, QString>> out{{"new diagram", JsonHelper::GenerateNewJson()},
                                                 {"large diagram", test::LargeDiagramText()}};
    for (const char *file : {"/model/data/diagram.json", "/model/data/reordered.json",
                                "/model/data/blank-compact.json", "/lines/data/correlation.json",
                                "/lines/data/family-tree.json", "/editor/data/looks.json"})
        out.emplace_back(file, ReadFile(data + QLatin1String(file)));
    for (const char *folder : {"/fuzz/corpus/fuzz_diagram_text", "/fuzz/corpus/fuzz_editor_open"})
        for (const QString &name : QDir(data + QLatin1String(folder)).entryList(QDir::Files, QDir::Name))
            out.emplace_back(QLatin1String(folder) + "/" + name, ReadFile(data + QLatin1String(folder) + "/" + name));
    return out;
}

// The scene keeps no position below float's normal range, nor a negative zero: it holds them as 0.
void FlushTinyPositions(DiagramDocument &d)
{
    auto flush = [](QPointF p) {
        auto f = [](double v) { return std::abs(v) < double(std::numeric_limits<float>::min()) ? 0.0 : v; };
        return QPointF(f(p.x()), f(p.y()));
    };
    auto each = [&](NodeKind kind, const auto &rows) {
        for (const auto &row : rows)
            d.setPosition(kind, row.record.ID, flush(row.position));
    };
    each(NodeKind::Person, d.persons());
    each(NodeKind::Relation, d.relations());
    each(NodeKind::Group, d.groups());
}

// Equal texts, or where they first part (the texts run to megabytes).
std::string Difference(const QString &a, const QString &b)
{
    if (a == b)
        return {};
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const qsizetype from = std::max<qsizetype>(0, i - 80);
    return QStringLiteral("at %1: ...%2 | ...%3").arg(i).arg(a.mid(from, 160), b.mid(from, 160)).toStdString();
}

class DiagramDocumentText : public EditorFixture
{
};

} // namespace

TEST_F(DiagramDocumentText, IsWhatTheSceneWalkWrote)
{
    const auto samples = Samples();
    ASSERT_GT(samples.size(), 8u);
    for (const auto &[label, text] : samples) {
        SCOPED_TRACE(label.toStdString());
        ASSERT_FALSE(text.isEmpty());
        Open(JsonHelper::GenerateNewJson());

        QString sceneError, documentError;
        const bool sceneRead = JsonHelper::FromJson(text, &sceneError);
        DiagramDocument document;
        const bool documentRead = document.FromText(text, &documentError);
        ASSERT_EQ(sceneRead, documentRead) << sceneError.toStdString();
        EXPECT_EQ(sceneError, documentError);
        if (!documentRead)
            continue;
        // Read without a scene, the text is the one the editor's nodes give as read, before any frame
        // has laid them out or scaled their area by the text's zoom.
        FlushTinyPositions(document);
        QString written, error;
        ASSERT_TRUE(document.ToText(&written, &error)) << error.toStdString();
        const QPointF offset = controller()->_camvasObjectsArea->localPosition();
        EXPECT_EQ(Difference(written, SceneWalkText(*common(), offset, 1.0f)), "");

        // Once drawn at zoom 1, as the screen shows a diagram it opens, group frames have placed their
        // nodes: the editor's document follows them.
        GameObject::FindWithTag("Background")->GetComponent<BackgroundController>()->NeutralCanvas();
        Frames(3);
        ASSERT_TRUE(JsonHelper::ToJson(&written, &error)) << error.toStdString();
        EXPECT_EQ(Difference(written, SceneWalkText(*common(), offset)), "");
    }
}
