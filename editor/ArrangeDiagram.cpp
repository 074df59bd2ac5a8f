/*
 * Runs a layout on a copy of the open diagram, then carries the result back to the live nodes
 * through DiagramEdits. The copy comes from writing the diagram to text and reading it again, so a
 * failure up to that point leaves the diagram untouched. Once the edits are committed, the view is
 * fitted to the nodes in their new places.
 */
#include "editor/ArrangeDiagram.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/EditorTags.h"
#include "editor/lines/LineContext.h"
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
    // Both layouts write the new positions and canvas size into the copy; the returned rect serves
    // only as a fallback for the view.
    const QRectF placed = diagram.Config.Mode == DiagramMode::FamilyTree ? ArrangeFamilyTree(diagram)
                                                                           : ArrangeCorrelationDiagram(diagram);

    DiagramEdits &edits = common.edits();
    std::vector<DiagramEdits::Move> moves;
    // A record with no live node is skipped. Each move also keeps the node's present position as
    // its start.
    auto add = [&](NodeKind kind, const QString &id, QPointF to) {
        if (GameObject *node = edits.nodeOf(kind, id))
            moves.push_back({kind, id, node->localPosition(), to});
    };
    for (const MyPerson &p : diagram.Persons)
        add(NodeKind::Person, p.ID, {p.x, p.y});
    for (const MyRelation &r : diagram.Relations)
        add(NodeKind::Relation, r.ID, {r.x, r.y});

    // Starts from the live settings and takes over only the canvas size, so nothing else in the
    // copy's settings reaches the diagram.
    Config grown = common.config();
    grown.CanvasSizeWidth = diagram.Config.CanvasSizeWidth;
    grown.CanvasSizeHeight = diagram.Config.CanvasSizeHeight;
    edits.BeginSession(QStringLiteral("Arrange"));
    edits.MoveNodes(moves);
    edits.ChangeSettings(grown, edits.entryInfo());
    const bool changed = edits.CommitSession();
    if (!changed)
        return false;
    // The nodes as drawn, which may be smaller than the room the layout kept for them.
    QRectF shown;
    // Measured after the commit, when the nodes stand in their new places; FitView expects the
    // objects area's own units.
    const QTransform toArea = area->localToWorld().inverted();
    for (const DiagramEdits::Move &move : moves)
        if (GameObject *node = edits.nodeOf(move.kind, move.id))
            if (const QRectF body = LineControler::LineContext::BodyBox(node, nullptr); !body.isNull())
                shown |= toArea.mapRect(body);
    // Without a background controller the view stays put, but the arrangement still counts as
    // done.
    if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
        if (auto *background = bg->GetComponent<BackgroundController>())
            background->FitView(shown.isValid() ? shown : placed);
    return true;
}

} // namespace relmap::ArrangeDiagram
