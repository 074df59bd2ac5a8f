#pragma once

#include "editor/Common.h"
#include "editor/lines/LineContext.h"

#include <QHash>

namespace relmap {

// Plugs the line drawing into the editor context: the nodes and records come from Common. Node
// look-ups and the hit boxes the line ends avoid are gathered once per frame (again when nodes are
// added), so a drag frame costs the lines that touch the dragged node, not a scan per line.
class EditorLineDrawer : public LineDrawer, public LineControler::LineContext
{
public:
    explicit EditorLineDrawer(Common &common) : m_common(common) {}

    // LineDrawer
    void RefreshLinesPerson(GameObject *linesArea, GameObject *node, bool flag) override;
    void RefreshLinesRelation(GameObject *linesArea, GameObject *node, bool flag) override;
    void RefreshLinesGroup(GameObject *linesArea, GameObject *node, bool flag) override;

    // LineContext
    const Config &config() const override { return m_common.config(); }
    const LineAssets &lineAssets() const override;
    std::vector<GameObject *> personNodes() const override;
    std::vector<GameObject *> relationNodes() const override;
    const Person *personOf(const GameObject *node) const override;
    const Relation *relationOf(const GameObject *node) const override;
    const Group *groupOf(const GameObject *node) const override;
    GameObject *personNodeByID(const QString &id) const override;
    GameObject *personMainPart(const GameObject *node) const override;
    std::vector<QRectF> avoidBoxes() const override;
    void RefreshLines(GameObject *node, bool flag) override { m_common.RefreshLines(node, flag); }

private:
    struct Snapshot
    {
        long long frame = -1;
        int objects = -1;
        std::vector<GameObject *> persons, relations;
        QHash<QString, GameObject *> personById;
        std::vector<QRectF> boxes; // persons, then relations
    };
    const Snapshot &snapshot() const;
    // The node a refresh starts from may have moved since the snapshot was taken this frame.
    void refreshBox(GameObject *node);

    Common &m_common;
    mutable Snapshot m_snap;
};

} // namespace relmap
