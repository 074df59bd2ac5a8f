#pragma once

#include "editor/NodeController.h"
#include "model/Group.h"

namespace relmap {

// A group node: owns its Group and shows its label (or picture); the frame round its members is
// drawn with the lines.
class GroupController : public NodeController
{
public:
    Group group;

    QString nodeId() const override { return group.ID; }
    void Render() override { RenderGroup(); }
    std::vector<GameObject *> layers() const override;
    GameObject *mainPart() const override;
    void RenderGroup();

    void Update() override;
};

} // namespace relmap
