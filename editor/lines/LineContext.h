#pragma once

#include "editor/lines/BoxGrid.h"
#include "editor/lines/SiblingLanes.h"

#include <QHash>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>

#include <optional>
#include <vector>

namespace relmap {

struct Config;
class GameObject;
struct Group;
struct LineAssets;
struct Person;
struct Relation;

namespace LineControler {

class LineIndex;

// What the line drawing needs of the editor: its settings and assets, the person and relation nodes
// with their records, and the editor's own refresh of one node's lines.
class LineContext
{
public:
    virtual ~LineContext() = default;

    virtual const Config &config() const = 0;
    virtual const LineAssets &lineAssets() const = 0;

    virtual std::vector<GameObject *> personNodes() const = 0;
    virtual std::vector<GameObject *> relationNodes() const = 0;
    // The relation nodes with an end at this person, once per such end, in node order.
    virtual std::vector<GameObject *> relationsWith(const QString &personID) const;
    virtual const Person *personOf(const GameObject *node) const = 0;
    virtual const Relation *relationOf(const GameObject *node) const = 0;
    virtual const Group *groupOf(const GameObject *node) const = 0;
    virtual GameObject *personNodeByID(const QString &id) const = 0;
    // The part of a person node whose rect a group frame surrounds.
    virtual GameObject *personMainPart(const GameObject *node) const = 0;

    // Body hit boxes, in canvas units (below), of every person node and then every relation node.
    virtual const BoxGrid &avoidBoxes(const GameObject *canvas) const;
    // An index of the lines area's lines, or none: then every look-up scans all lines.
    virtual LineIndex *lineIndex() { return nullptr; }
    // Redraws one node's lines the way the editor does after the node moved.
    virtual void RefreshLines(GameObject *node, bool flag) = 0;
    // A group's node was put at its frame's corner: where the diagram says the group stands.
    virtual void GroupPlaced(const GameObject *node) { (void)node; }

    // A full redraw asks for a relation's lines once for the relation and again for every end (and a
    // group's frame for every member's child), and while it runs nothing moves: each is drawn the
    // first time and the later ones would only repeat it. Between Begin and End, whether this
    // relation or group node is drawn now (false once it was).
    void BeginRedraw();
    void EndRedraw();
    bool FirstDrawInRedraw(const GameObject *node);
    // A person node's canvas point; within a full redraw, where persons stay put, found once.
    QPointF PersonPoint(const GameObject *person, const GameObject *canvas);

    // The height at which the line from a child's parents (at `from`) to the child (at `to`) runs
    // across: the middle height, or a lane beside it where another family's line would run over
    // the same stretch (SiblingLanes).
    qreal SiblingLineHeight(const GameObject *canvas, const QString &fatherID, const QString &motherID,
                            QPointF from, QPointF to);
    // Nodes came or went, or links changed: the families are found again when next asked for.
    void ForgetFamilies();

    // Lines are measured in canvas units: world units with the origin at the lines area. Nodes sit
    // below the objects area, which pans with the lines area, so a pan leaves every canvas point as
    // it was and the lines move with the area instead of being drawn again. From an object's local
    // units to canvas units:
    static QTransform ToCanvas(const GameObject *o, const GameObject *canvas);
    static QPointF CanvasPoint(const GameObject *o, const GameObject *canvas);
    // A node's body hit box in canvas units (empty without one).
    static QRectF BodyBox(const GameObject *node, const GameObject *canvas);
    // An object's rect in canvas units.
    static QRectF CanvasRect(const GameObject *part, const GameObject *canvas);
    // Moves an object so that its origin lies at a canvas point.
    static void PlaceAt(GameObject *o, QPointF at, const GameObject *canvas);

private:
    mutable BoxGrid m_boxes;
    bool m_inRedraw = false;
    QSet<const GameObject *> m_drawn;
    QHash<const GameObject *, QPointF> m_personPoints; // in a redraw, on m_pointsCanvas
    const GameObject *m_pointsCanvas = nullptr;

    // Every family's nodes and stretches from scratch, then the lanes.
    void measureLanes(const GameObject *canvas);
    // One family's stretches again from its nodes, appended after the others'.
    void remeasureFamily(const GameObject *canvas, const QString &family);
    struct FamilyNodes;
    // The family's stretches from its nodes, after the others'.
    void appendStretches(const GameObject *canvas, const QString &family, const FamilyNodes &nodes);
    // Lanes for every stretch; or, after a family was measured again, lanes for its stretches alone.
    void assignLanes();
    void assignLanesOf(const QString &family);
    void noteHeights();
    void noteHeight(size_t stretch, float zoom);
    struct FamilyNodes
    {
        GameObject *father = nullptr, *mother = nullptr;
        std::vector<GameObject *> children;
    };
    QHash<QString, FamilyNodes> m_families;
    std::vector<SiblingLanes::Stretch> m_stretches;
    std::vector<int> m_laneOf; // beside m_stretches
    // The height across of each stretch, found by (parents, middle height).
    QHash<QPair<QString, qreal>, qreal> m_lanes;
    float m_lanesZoom = 0;
    // The boxes the families were measured at; after moves, each family is measured again when
    // first asked for (only the nodes a drag moves have lines drawn anew).
    std::optional<BoxGrid::Stamp> m_lanesAt;
    bool m_allFresh = false;
    QSet<QString> m_fresh;
};

} // namespace LineControler

} // namespace relmap
