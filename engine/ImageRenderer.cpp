/*
 * Shows a texture on its object through an ImageItem. Setters for picture, size and flip store
 * their value and call Refresh, which returns through apply to push everything together; edge
 * repainting goes straight to the item.
 */
#include "engine/ImageRenderer.h"

#include "engine/GameObject.h"
#include "engine/ImageItem.h"
#include "engine/YUpFlip.h"

namespace relmap {

ImageRenderer::ImageRenderer(TexturePtr texture, Color color)
    : m_item(new ImageItem), m_texture(std::move(texture))
{
    SetDefaultRaycastTarget(false);
    SetColor(color);
    adopt(m_item);
    // SetColor ran before adopt and returns early for white, so this call is the first to reach
    // the item.
    Refresh();
}

QRectF ImageRenderer::drawnRect() const
{
    if (m_drawSize)
        return {-m_drawSize->width() / 2, -m_drawSize->height() / 2, m_drawSize->width(),
                m_drawSize->height()};
    if (gameObject()->hasRect())
        return gameObject()->rect();
    const QSizeF s = m_texture ? QSizeF(m_texture->width(), m_texture->height()) : QSizeF();
    return {-s.width() / 2, -s.height() / 2, s.width(), s.height()};
}

void ImageRenderer::apply(const QRectF &)
{
    m_item->SetRect(drawnRect());
    m_item->SetTexture(m_texture, effectiveColor());
    // Mirror about the drawn rect's centre, on top of the upright flip every picture item carries.
    const QPointF c = YDownRect(drawnRect()).center();
    // Qt applies the leftmost factor first: with the centre at x = 10 and flipX set, x = 12
    // becomes 2, then -2, then 8.
    QTransform mirror = QTransform::fromTranslate(-c.x(), -c.y()) *
                        QTransform::fromScale(m_flipX ? -1 : 1, m_flipY ? -1 : 1) *
                        QTransform::fromTranslate(c.x(), c.y());
    m_item->setTransform(mirror * YUpFlip());
}

void ImageRenderer::SetTexture(TexturePtr texture)
{
    m_texture = std::move(texture);
    Refresh();
}

void ImageRenderer::SetDrawSize(std::optional<QSizeF> size)
{
    m_drawSize = size;
    Refresh();
}

void ImageRenderer::SetEdgeRepaints(bool on)
{
    m_item->SetEdgeRepaints(on);
}

void ImageRenderer::SetFlip(bool x, bool y)
{
    m_flipX = x;
    m_flipY = y;
    Refresh();
}

} // namespace relmap
