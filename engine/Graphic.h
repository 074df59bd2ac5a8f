#pragma once

#include "core/Color.h"
#include "engine/Component.h"

#include <QMetaObject>
#include <QRectF>

class QGraphicsItem;

namespace relmap {

// Base of the drawing components. Each owns one Qt item below its object's node and draws in the
// object's local space, filling the object's rect where it has one. At the end of a frame in which the
// rect or the enabled flag changed, the item follows them (a disabled graphic is hidden), so setters of
// the object never need to know about drawing; graphics that did not change cost nothing.
class Graphic : public Component
{
public:
    Graphic();
    ~Graphic() override;

    Color color() const { return m_color; }
    void SetColor(Color color);
    // A colour the owning control multiplies in for its pressed and disabled looks.
    Color stateTint() const { return m_stateTint; }
    void SetStateTint(Color tint);
    // color() times stateTint().
    Color effectiveColor() const;

    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    bool IsRaycastTarget() const override { return m_raycastTarget && enabled(); }

    // Draw order among the graphics of the same object (higher on top).
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    // Pushes every property to the item at once (also done after each frame).
    void Refresh();

protected:
    // The item is made by the subclass and handed over here; it is deleted with the component.
    void adopt(QGraphicsItem *item);
    QGraphicsItem *item() const { return m_item; }
    // Called by Refresh with the object's rect (empty when it has none).
    virtual void apply(const QRectF &rect) = 0;
    void SetDefaultRaycastTarget(bool target) { m_raycastTarget = target; }
    void OnRectTransformDimensionsChange() override { queueSync(); }
    void OnEnabledChanged() override { queueSync(); }

private:
    friend class Engine;
    void queueSync();
    void sync();

    QGraphicsItem *m_item = nullptr;
    Color m_color = Color::white();
    Color m_stateTint = Color::white();
    bool m_raycastTarget = true;
    int m_sortingOrder = 0;
    QRectF m_lastRect;
    bool m_lastEnabled = true;
    bool m_syncQueued = false;
    size_t m_syncSlot = 0;
};

} // namespace relmap
