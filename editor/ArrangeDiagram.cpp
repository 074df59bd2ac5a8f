#include "editor/ArrangeDiagram.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/EditorTags.h"
#include "engine/GameObject.h"
#include "interchange/TreeArrange.h"
#include "model/DiagramText.h"

#include <QDebug>

namespace relmap::ArrangeDiagram {

bool Arrange(Common &common)
{
    GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    if (!area)
        return false;
    // The layouts work on the diagram text's records, whose positions are the nodes' places in the
    // objects area.
    QString text, error;
    MyDiagram diagram;
    if (!JsonHelper::ToJson(&text, &error) ||
        !DiagramText::Read(text, &diagram, &error)) {
        qWarning().noquote() << "Arrange: the diagram cannot be read back:" << error;
        return false;
    }
    if (diagram.Config.Mode == DiagramMode::FamilyTree)
        ArrangeFamilyTree(diagram);
    else
        ArrangeCorrelationDiagram(diagram);

    DiagramEdits &edits = common.edits();
    std::vector<DiagramEdits::Move> moves;
    auto add = [&](NodeKind kind, const QString &id, QPointF to) {
        if (GameObject *node = edits.nodeOf(kind, id))
            moves.push_back({kind, id, node->localPosition(), to});
    };
    for (const MyPerson &p : diagram.Persons)
        add(NodeKind::Person, p.ID, {p.x, p.y});
    for (const MyRelation &r : diagram.Relations)
        add(NodeKind::Relation, r.ID, {r.x, r.y});

    Config grown = common.config();
    grown.CanvasSizeWidth = diagram.Config.CanvasSizeWidth;
    grown.CanvasSizeHeight = diagram.Config.CanvasSizeHeight;
    edits.BeginSession(QStringLiteral("Arrange"));
    edits.MoveNodes(moves);
    edits.ChangeSettings(grown, edits.entryInfo());
    const bool changed = edits.CommitSession();
    if (changed)
        if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
            if (auto *background = bg->GetComponent<BackgroundController>())
                background->NeutralCanvas();
    return changed;
}

} // namespace relmap::ArrangeDiagram
