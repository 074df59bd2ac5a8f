#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace relmap {

struct Config;
class GameObject;
struct Group;
struct LineAssets;
struct Person;
struct Relation;

namespace LineControler {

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
    virtual const Person *personOf(const GameObject *node) const = 0;
    virtual const Relation *relationOf(const GameObject *node) const = 0;
    virtual const Group *groupOf(const GameObject *node) const = 0;
    virtual GameObject *personNodeByID(const QString &id) const = 0;
    // The part of a person node whose rect a group frame surrounds.
    virtual GameObject *personMainPart(const GameObject *node) const = 0;

    // Body hit boxes, in world units, of every person node and then every relation node.
    virtual std::vector<QRectF> avoidBoxes() const;
    // Redraws one node's lines the way the editor does after the node moved.
    virtual void RefreshLines(GameObject *node, bool flag) = 0;

    // A node's body hit box in world units (empty without one).
    static QRectF BodyBox(const GameObject *node);
    // An object's rect in world units.
    static QRectF WorldRect(const GameObject *part);
};

} // namespace LineControler

} // namespace relmap
