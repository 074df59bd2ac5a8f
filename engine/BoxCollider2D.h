#pragma once

#include "engine/Component.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace relmap {

// A rectangular hit box in its object's local space (y up), centred at offset.
class BoxCollider2D : public Component
{
public:
    explicit BoxCollider2D(QSizeF size = {1, 1}, QPointF offset = {}) : m_size(size), m_offset(offset) {}

    QSizeF size() const { return m_size; }
    void SetSize(QSizeF size);
    QPointF offset() const { return m_offset; }
    void SetOffset(QPointF offset);
    QRectF localBox() const;

    // Whether a point in world units lies on the box as it is drawn (edges included). Boxes on
    // canvases are tested where they show on screen.
    bool OverlapPoint(QPointF worldPoint) const;

private:
    QSizeF m_size;
    QPointF m_offset;
};

} // namespace relmap
