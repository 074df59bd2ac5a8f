#pragma once

#include "editor/Common.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineIndex.h"
#include "engine/GameObject.h"
#include "model/Relation.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

namespace relmap {

class BoxCollider2D;
class GroupController;
class NodeController;
class PersonController;
class RelationController;

// Plugs the line drawing into the editor context: the nodes and records come from Common. The node
// look-ups, the hit boxes the line ends avoid and the index of lines are kept across frames and
// brought up to date with what changed, so a drag frame costs the lines that touch the dragged node.
class EditorLineDrawer : public LineDrawer, public LineControler::LineContext
{
public:
    explicit EditorLineDrawer(Common &common) : m_common(common) {}

    // LineDrawer
    void RefreshLinesPerson(GameObject *linesArea, GameObject *node, bool flag) override;
    void RefreshLinesRelation(GameObject *linesArea, GameObject *node, bool flag) override;
    void RefreshLinesGroup(GameObject *linesArea, GameObject *node, bool flag) override;
    void RefreshGroupFramesOf(GameObject *linesArea, GameObject *person, bool flag) override;
    void RedrawStarted(GameObject *linesArea) override;
    void RedrawTouched(GameObject *linesArea, const LineTouch &touch) override;
    void NodesChanged() override;
    void RedrawFinished() override;

    // LineContext
    const Config &config() const override { return m_common.config(); }
    const LineAssets &lineAssets() const override;
    std::vector<GameObject *> personNodes() const override;
    std::vector<GameObject *> relationNodes() const override;
    std::vector<GameObject *> relationsWith(const QString &personID) const override;
    const Person *personOf(const GameObject *node) const override;
    const Relation *relationOf(const GameObject *node) const override;
    const Group *groupOf(const GameObject *node) const override;
    GameObject *personNodeByID(const QString &id) const override;
    GameObject *personMainPart(const GameObject *node) const override;
    const LineControler::BoxGrid &avoidBoxes(const GameObject *canvas) const override;
    LineControler::LineIndex *lineIndex() override { return &m_index; }
    // As the editor context does it for a person node (the only kind the line drawing asks about),
    // with the kept look-ups.
    void RefreshLines(GameObject *node, bool flag) override;
    void GroupPlaced(const GameObject *node) override;

    // What a scan of the whole objects area would give now; empty when the kept state agrees.
    QString DifferenceFromFullScan() const;
    // How often the kept node state was taken anew from the objects area.
    int rebuilds() const { return m_rebuilds; }

private:
    enum class Kind { Other, Person, Relation, Group };
    // What a node's box depends on besides its collider, read without building its transform.
    struct Placement
    {
        QPointF position, scale;
        qreal rotation = 0;
        std::optional<QPointF> anchor;
        static Placement Of(const GameObject &o)
        {
            return {o.localPosition(), o.localScale(), o.localRotation(), o.anchor()};
        }
        bool operator==(const Placement &) const = default;
    };
    // One child of the objects area as last seen, and what was read from it.
    struct Node
    {
        GameObject *object = nullptr;
        Kind kind = Kind::Other;
        bool live = false; // active and not destroyed
        const NodeController *controller = nullptr;
        const PersonController *person = nullptr;
        const RelationController *relation = nullptr;
        const GroupController *group = nullptr;
        const BoxCollider2D *collider = nullptr;
        size_t components = 0;
        int controllerSlot = -1, colliderSlot = -1;
        // Whether the controller and collider read are still the object's.
        bool holdsComponents(const GameObject &o) const;
        Placement local;
        QRectF colliderBox;
        int box = -1; // index into boxes
        QString id;
    };
    struct State
    {
        GameObject *area = nullptr, *lines = nullptr;
        QTransform areaToCanvas;
        long long checkedFrame = -1;
        quint64 structure = 0; // the engine's structure version the nodes were last checked at
        bool stale = false;    // to be taken anew

        std::vector<Node> nodes; // the objects area's children, in order
        QHash<const GameObject *, int> where;
        std::vector<GameObject *> persons, relations, groups;
        QHash<QString, GameObject *> personById, relationById, groupById;
        QHash<QString, std::vector<GameObject *>> relationsOf, groupsOf;
        LineControler::BoxGrid boxes; // persons, then relations
    };
    const State &state() const;
    // Whether the kept state still describes the objects area; boxes of nodes that moved are
    // measured again on the way.
    bool stillHolds(State &s) const;
    static State scan();
    // The look-ups by id and kind, made from the nodes read, in their order.
    static void index(State &s);
    // Takes the kept nodes in the area's new order; false when its children are not those kept.
    static bool takeNewOrder(State &s);
    // The look-ups after the last node was brought there from among the others.
    static void movedToEnd(State &s);
    // The node a refresh starts from may have moved earlier in this frame.
    void remeasure(GameObject *node);
    // Fills n from o; whether o is live.
    static bool readNode(Node &n, GameObject *o);
    // The node's controller of this kind as the last scan read it, or a search of its components.
    template <typename Controller>
    const Controller *controllerOf(const GameObject *node, const Controller *Node::*kept) const;

    // The box of every node as the lines now drawn saw it: a full redraw takes them all, a redraw of
    // what an edit touched takes the ones that changed.
    void noteDrawnBoxes();
    Common &m_common;
    QHash<const GameObject *, QRectF> m_drawnBoxes;
    mutable State m_state;
    mutable int m_rebuilds = 0;
    LineControler::LineIndex m_index;
};

} // namespace relmap
