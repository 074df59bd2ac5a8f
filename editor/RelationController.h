#pragma once

#include "editor/LabelNodeController.h"
#include "model/Relation.h"

namespace relmap {

// A relation node: mirrors its Relation and shows it as a labelled frame, its picture, or both; it can
// be selected and dragged, and its lines follow it.
class RelationController : public LabelNodeController
{
public:
    RelationController() : LabelNodeController(QStringLiteral("RelationCanvas")) {}

    // The document's record of the node (an empty one while it mirrors none).
    const Relation &relation() const;
    QString nodeId() const override { return relation().ID; }

    NodeKind kind() const override { return NodeKind::Relation; }
    void Render() override { RenderRelation(); }
    void RenderRelation() { RenderLabelNode(); }

protected:
    LabelNodeLook look() const override;
    LabelNodeLook::Placement placement() const override { return LabelNodeLook::PlacementOf(relation()); }
    bool draggable() const override { return true; }
};

} // namespace relmap
