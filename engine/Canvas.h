#pragma once

#include "engine/Component.h"

#include <QSizeF>

class QGraphicsItem;

namespace relmap {

class RootItem;

// A screen-space layer. On a root object it draws above (or, with a lower order, below) the world,
// fitted to the screen by a scaler: the reference layout (1080 x 1920) is scaled by the screen's
// width over the reference width by default (matchWidthOrHeight 0), by the height ratio at 1, and by
// their geometric blend between, as "scale with screen size" does. Its origin is the screen centre
// and the object gets a rect of the whole screen in canvas units, so children can anchor to its edges.
//
// On a non-root object the canvas only sets the object's draw order among its siblings: its sort
// order first, then sibling position.
class Canvas : public Component
{
public:
    static constexpr QSizeF kReferenceResolution{1080.0, 1920.0};

    explicit Canvas(int sortingOrder = 0);
    ~Canvas() override;

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);
    qreal matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(qreal match);
    QSizeF referenceResolution() const { return m_reference; }
    void SetReferenceResolution(QSizeF reference);

    bool isRootCanvas() const;
    // Screen pixels per canvas unit, and the screen's size in canvas units.
    qreal scaleFactor() const;
    QSizeF canvasSize() const;
    // Screen pixels (y-up, lower-left origin) -> canvas units, and back.
    QPointF ScreenToCanvasPoint(QPointF screen) const;
    QPointF CanvasToScreenPoint(QPointF canvas) const;

    // Called by the engine when the screen or the object's place in the tree changes.
    void relayout();
    void attachToLayer();
    // The layer root placed on the screen, the engine's view shift undone.
    void placeLayer();

private:
    int m_sortingOrder;
    qreal m_match = 0.0;
    QSizeF m_reference = kReferenceResolution;
    RootItem *m_root = nullptr;
};

} // namespace relmap
