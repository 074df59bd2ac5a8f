#pragma once

#include "editor/NodeController.h"
#include "model/Relation.h"

namespace relmap {

// A relation node: owns its Relation and shows it as a labelled frame (or its picture) that can be
// selected and dragged.
class RelationController : public NodeController
{
public:
    Relation relation;

    QString nodeId() const override { return relation.ID; }
    void Render() override { RenderRelation(); }
    std::vector<GameObject *> layers() const override;
    GameObject *mainPart() const override;
    void RenderRelation();

    void Update() override;
};

} // namespace relmap
