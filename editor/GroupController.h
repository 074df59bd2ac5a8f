#pragma once

#include "editor/LabelNodeController.h"
#include "model/Group.h"

namespace relmap {

// A group node: mirrors its Group and shows its label (or picture, or both). It is selected like the
// other nodes but never dragged: the frame round its members is drawn with the lines and puts the
// node at its upper left corner.
class GroupController : public LabelNodeController
{
public:
    GroupController() : LabelNodeController(QStringLiteral("GroupCanvas")) {}

    // The document's record of the node (an empty one while it mirrors none).
    const Group &group() const;
    QString nodeId() const override { return group().ID; }
    // Declared for a grab offset; groups are not dragged.
    float vecTapX = 0, vecTapY = 0;

    NodeKind kind() const override { return NodeKind::Group; }
    void Render() override { RenderGroup(); }
    void RenderGroup() { RenderLabelNode(); }

protected:
    LabelNodeLook look() const override;
    LabelNodeLook::Placement placement() const override { return LabelNodeLook::PlacementOf(group()); }
    bool draggable() const override { return false; }
};

} // namespace relmap
