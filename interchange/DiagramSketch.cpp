/*
 * Draws a small picture of a diagram from its stored positions, without the editor. The boxes of
 * all persons and relations give the bounds, which are scaled to fit the picture and centred in
 * it. Lines are painted first and boxes over them, so each line appears to end at a box's edge.
 * SketchPicture wraps the result as a square thumbnail.
 */
#include "interchange/DiagramSketch.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

namespace relmap {

namespace {

// A node's box on the canvas at scale 1, as the editor draws a name-only node (y up, centred).
constexpr QSizeF kPersonBox{300, 110};
constexpr QSizeF kRelationBox{220, 80};

QColor qcolor(const Color &c, QColor fallback)
{
    // Alpha 0 counts as no colour set; any other alpha is dropped and the colour drawn opaque.
    return c.a > 0 ? QColor::fromRgbF(c.r, c.g, c.b) : fallback;
}

QRectF boxAt(float x, float y, QSizeF size, float scale)
{
    // A scale of 0 or less counts as 1. A person at (100, 50) with scale 1 gets a box from (-50,
    // -105) to (250, 5).
    const QSizeF s = size * (scale > 0 ? scale : 1.0f);
    return QRectF(QPointF(x - s.width() / 2, -y - s.height() / 2), s); // y down from here on
}

} // namespace

QImage SketchDiagram(const MyDiagram &diagram, QSize size)
{
    // Past this check there is at least one box, so the bounds have a size to divide by. The null
    // image becomes an empty DiagramPicture in SketchPicture.
    if (size.isEmpty() || (diagram.Persons.isEmpty() && diagram.Relations.isEmpty()))
        return {};
    QHash<QString, QRectF> persons;
    QRectF bounds;
    for (const MyPerson &p : diagram.Persons) {
        const QRectF box = boxAt(p.x, p.y, kPersonBox, p.ObjectScale);
        persons.insert(p.ID, box);
        bounds |= box;
    }
    for (const MyRelation &r : diagram.Relations)
        bounds |= boxAt(r.x, r.y, kRelationBox, r.ObjectScale);
    bounds.adjust(-60, -60, 60, 60);
    // The tighter side decides, so nothing is cut off: one person at scale 1 has bounds of 420 by
    // 230, and in a 256 square k is 256 / 420, about 0.61.
    const qreal k = std::min(size.width() / bounds.width(), size.height() / bounds.height());

    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qcolor(diagram.Config.BackColor, Qt::white));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points pass through these calls last to first: the bounds' centre moves to the origin, is
    // scaled, then lands in the picture's middle.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(k, k);
    painter.translate(-bounds.center());

    // Dividing by k cancels the painter's scale, so lines are 6 pixels wide at any diagram size.
    painter.setPen(QPen(qcolor(diagram.Config.TreeLineColor, QColor(90, 90, 90)), 6 / k));
    for (const MyPerson &p : diagram.Persons) {
        const QRectF child = persons.value(p.ID);
        // Ids with no person in the diagram are skipped, here and for parents and relation ends.
        if (persons.contains(p.SpouseID))
            painter.drawLine(child.center(), persons.value(p.SpouseID).center());
        // A parent's line leaves the child's top, turns halfway and meets the parent's foot, as a
        // family tree is drawn.
        for (const QString *parent : {&p.FatherID, &p.MotherID})
            if (persons.contains(*parent)) {
                const QRectF up = persons.value(*parent);
                // With y down, a parent above has the smaller y: a foot at -100 and a child's top
                // at 100 put the turn at 0.
                const qreal middle = (child.top() + up.bottom()) / 2;
                painter.drawPolyline(
                    QPolygonF({QPointF(child.center().x(), child.top()), QPointF(child.center().x(), middle),
                               QPointF(up.center().x(), middle), QPointF(up.center().x(), up.bottom())}));
            }
    }
    for (const MyRelation &r : diagram.Relations) {
        const QRectF box = boxAt(r.x, r.y, kRelationBox, r.ObjectScale);
        painter.setPen(QPen(qcolor(r.LineColor, QColor(90, 90, 90)), 6 / k));
        for (const MyRelationPerson &end : r.Persons)
            if (persons.contains(end.PersonID))
                painter.drawLine(box.center(), persons.value(end.PersonID).center());
    }
    auto drawBox = [&](const QRectF &box, const Color &fill, bool framed, const Color &frame) {
        // A box of a few pixels shows only its colour; stroking a rounded outline costs a large tree
        // tens of seconds.
        if (box.height() * k < 4) {
            painter.fillRect(box, qcolor(framed ? frame : fill, Qt::white));
            return;
        }
        painter.setPen(framed ? QPen(qcolor(frame, Qt::darkGray), 4 / k)
                              : QPen(QColor(150, 150, 150), 2 / k));
        painter.setBrush(qcolor(fill, Qt::white));
        painter.drawRoundedRect(box, box.height() * 0.15, box.height() * 0.15);
    };
    for (const MyRelation &r : diagram.Relations)
        drawBox(boxAt(r.x, r.y, kRelationBox, r.ObjectScale), r.BackColor, r.IsFrame, r.FrameColor);
    for (const MyPerson &p : diagram.Persons)
        drawBox(persons.value(p.ID), p.BackColor, p.IsFrame, p.FrameColor);
    painter.end();
    return picture;
}

DiagramPicture SketchPicture(const MyDiagram &diagram)
{
    constexpr int kThumbnailSide = 256; // as the editor makes it
    const QImage sketch = SketchDiagram(diagram, QSize(kThumbnailSide, kThumbnailSide));
    return sketch.isNull() ? DiagramPicture() : DiagramPicture(Texture2D::FromImage(sketch));
}

} // namespace relmap
