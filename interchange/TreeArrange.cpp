/*
 * Computes node sizes, places the persons and relations of a diagram, and enlarges the canvas
 * around them. Both arrange functions follow one path: records become sizes and index links, a
 * layout returns centre points, the points are written back to x and y, and the united node
 * rectangles go to GrowCanvas. Positions are node centres in world units, and the canvas is
 * centred on the origin at 40 world units per canvas unit. Records and layout results are matched
 * by index alone, so their order must not change in between.
 */
#include "interchange/TreeArrange.h"

#include <QHash>

#include <cmath>

namespace relmap {

namespace {

constexpr double kWorldUnitsPerCanvasUnit = 40;
constexpr double kCanvasMargin = 400;
constexpr QSizeF kRelationSize = kRelationNodeSize;

// extent is the distance from the origin to the farthest edge, hence the doubling. An extent of
// 1000 needs (2000 + 800) / 40 = 70 canvas units; a side of 50 becomes 70, a side of 90 stays.
float grownSide(float side, double extent)
{
    const double needed = std::ceil((2 * extent + 2 * kCanvasMargin) / kWorldUnitsPerCanvasUnit);
    return std::max(side, float(needed));
}

} // namespace

QSizeF PersonNodeSize(PersonDisplayType type, float objectScale)
{
    // The editor's person templates (NodeTemplates): the picture card, or the one-line frame.
    QSizeF size;
    switch (type) {
    case PersonDisplayType::NameAndImage:
        size = {300, 380};
        break;
    case PersonDisplayType::StringVertical:
        size = {90, 260};
        break;
    case PersonDisplayType::ImageOnly:
        size = {180, 180};
        break;
    default:
        size = {260, 90};
        break;
    }
    // A zero, negative or non-finite scale counts as 1, so the node never gets an empty or
    // inverted size.
    const double scale = std::isfinite(objectScale) && objectScale > 0 ? objectScale : 1.0;
    return size * scale;
}

std::vector<TreeLayoutNode> TreeLayoutNodes(const QList<MyPerson> &persons)
{
    // Persons without an identifier cannot be linked to, and of several with the same one the
    // first is the target.
    QHash<QString, int> indexOf;
    for (int i = 0; i < persons.size(); ++i)
        if (!persons[i].ID.isEmpty() && !indexOf.contains(persons[i].ID))
            indexOf.insert(persons[i].ID, i);
    // An empty or unknown identifier gives -1, meaning no such relative.
    auto at = [&](const QString &id) { return id.isEmpty() ? -1 : indexOf.value(id, -1); };
    std::vector<TreeLayoutNode> nodes(persons.size());
    for (int i = 0; i < persons.size(); ++i) {
        const MyPerson &p = persons[i];
        nodes[i].father = at(p.FatherID);
        nodes[i].mother = at(p.MotherID);
        nodes[i].spouse = at(p.SpouseID);
        nodes[i].size = PersonNodeSize(p.DisplayType, p.ObjectScale);
        // Position in the list stands in for birth order.
        nodes[i].birthOrder = i;
    }
    return nodes;
}

QRectF ArrangeFamilyTree(MyDiagram &diagram)
{
    const std::vector<TreeLayoutNode> nodes = TreeLayoutNodes(diagram.Persons);
    const std::vector<QPointF> positions = LayOutFamilyTree(nodes);
    QHash<QString, int> byId;
    QRectF bounds;
    for (int i = 0; i < diagram.Persons.size(); ++i) {
        MyPerson &p = diagram.Persons[i];
        p.x = float(positions[i].x());
        p.y = float(positions[i].y());
        byId.insert(p.ID, i);
        const QSizeF size = nodes[i].size;
        // Uniting with the initial null rectangle yields the other one, so the first node sets the
        // bounds by itself.
        bounds |= QRectF(positions[i] - QPointF(size.width() / 2, size.height() / 2), size);
    }
    for (MyRelation &r : diagram.Relations) {
        std::vector<int> ends;
        for (const MyRelationPerson &end : r.Persons)
            if (const auto it = byId.constFind(end.PersonID); it != byId.cend() && ends.size() < 2)
                ends.push_back(*it);
        // With a single known person, a and b are the same index and the relation is set off from
        // that node. With none, the relation keeps its old position but still counts towards the
        // bounds.
        if (!ends.empty()) {
            const int a = ends.front(), b = ends.back();
            const QPointF at = RelationPlace(positions[a], nodes[a].size, positions[b], nodes[b].size);
            r.x = float(at.x());
            r.y = float(at.y());
        }
        bounds |= QRectF(QPointF(r.x, r.y) - QPointF(kRelationSize.width() / 2, kRelationSize.height() / 2),
                         kRelationSize);
    }
    GrowCanvas(diagram.Config, bounds);
    return bounds;
}

QRectF ArrangeCorrelationDiagram(MyDiagram &diagram)
{
    std::vector<QSizeF> sizes;
    QHash<QString, int> indexOf;
    for (const MyPerson &p : diagram.Persons) {
        if (!indexOf.contains(p.ID))
            indexOf.insert(p.ID, int(sizes.size()));
        sizes.push_back(PersonNodeSize(p.DisplayType, p.ObjectScale));
    }
    std::vector<std::pair<int, int>> links;
    for (const MyRelation &r : diagram.Relations) {
        // Relations share the index space of the persons and follow them: with 3 persons, the
        // first relation is node 3 and the second node 4.
        const int self = int(sizes.size());
        const double scale = std::isfinite(r.ObjectScale) && r.ObjectScale > 0 ? r.ObjectScale : 1.0;
        sizes.push_back(kRelationSize * scale);
        for (const MyRelationPerson &end : r.Persons)
            if (const auto it = indexOf.constFind(end.PersonID); it != indexOf.cend())
                links.push_back({self, *it});
    }
    const std::vector<QPointF> at = LayOutCorrelation(sizes, links);
    QRectF bounds;
    auto place = [&](float &x, float &y, int i) {
        x = float(at[i].x());
        y = float(at[i].y());
        bounds |= QRectF(at[i] - QPointF(sizes[i].width() / 2, sizes[i].height() / 2), sizes[i]);
    };
    // The counter runs on from persons to relations, in the order in which sizes was filled.
    int i = 0;
    for (MyPerson &p : diagram.Persons)
        place(p.x, p.y, i++);
    for (MyRelation &r : diagram.Relations)
        place(r.x, r.y, i++);
    GrowCanvas(diagram.Config, bounds);
    return bounds;
}

bool GrowCanvasToHoldNodes(MyDiagram &diagram)
{
    QRectF bounds;
    auto add = [&](float x, float y, QSizeF size) {
        // A NaN or infinite coordinate would spoil the united rectangle, so such a node is left
        // out.
        if (std::isfinite(x) && std::isfinite(y))
            bounds |= QRectF(QPointF(x, y) - QPointF(size.width() / 2, size.height() / 2), size);
    };
    for (const MyPerson &p : diagram.Persons)
        add(p.x, p.y, PersonNodeSize(p.DisplayType, p.ObjectScale));
    for (const MyRelation &r : diagram.Relations)
        add(r.x, r.y, kRelationSize * (std::isfinite(r.ObjectScale) && r.ObjectScale > 0 ? r.ObjectScale : 1.0));
    const float width = diagram.Config.CanvasSizeWidth, height = diagram.Config.CanvasSizeHeight;
    // A text without a canvas size leaves it to the editor; nodes inside the canvas leave it alone.
    if (!bounds.isValid() || !(width > 0) || !(height > 0) || CanvasRect(width, height).contains(bounds))
        return false;
    // Reached only when a node crosses the edge. A canvas 70 wide reaches to 1400: a node edge at
    // 1390 changes nothing, while one at 1410 gives ceil((2820 + 800) / 40) = 91.
    GrowCanvas(diagram.Config, bounds);
    return diagram.Config.CanvasSizeWidth != width || diagram.Config.CanvasSizeHeight != height;
}

QPointF RelationPlace(QPointF a, QSizeF sizeA, QPointF b, QSizeF sizeB)
{
    QPointF middle = (a + b) / 2;
    const double halfHeight = std::max(sizeA.height(), sizeB.height()) / 2;
    // Centres less than half the taller node apart count as one row. Two nodes 90 high at y 0 and
    // 30 do (30 < 45), so the relation goes to y = 0 - 45 - rowGap / 2; at y 0 and 300 it stays at
    // 150.
    if (std::abs(a.y() - b.y()) < halfHeight)
        middle.ry() = std::min(a.y(), b.y()) - halfHeight - TreeLayoutOptions{}.rowGap / 2;
    return middle;
}

QRectF CanvasRect(float width, float height)
{
    const QSizeF size(width * kWorldUnitsPerCanvasUnit, height * kWorldUnitsPerCanvasUnit);
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}

void GrowCanvas(Config &config, const QRectF &bounds)
{
    // The canvas grows evenly about the origin, so the farther edge decides: bounds from -200 to
    // 1000 need room for 1000 on both sides.
    const double halfWidth = std::max(std::abs(bounds.left()), std::abs(bounds.right()));
    const double halfHeight = std::max(std::abs(bounds.top()), std::abs(bounds.bottom()));
    config.CanvasSizeWidth = grownSide(config.CanvasSizeWidth, halfWidth);
    config.CanvasSizeHeight = grownSide(config.CanvasSizeHeight, halfHeight);
}

void GrowCanvas(MyConfig &config, const QRectF &bounds)
{
    // Goes through a temporary Config so that the sizing rule exists once; only the two canvas
    // fields are carried over and back.
    Config settings;
    settings.CanvasSizeWidth = config.CanvasSizeWidth;
    settings.CanvasSizeHeight = config.CanvasSizeHeight;
    GrowCanvas(settings, bounds);
    config.CanvasSizeWidth = settings.CanvasSizeWidth;
    config.CanvasSizeHeight = settings.CanvasSizeHeight;
}

} // namespace relmap
