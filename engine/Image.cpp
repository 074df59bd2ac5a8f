/*
 * Hands the rect, texture, tint, aspect flag and tile size to an ImageItem together, after a
 * property change or when the base class refreshes.
 */
#include "engine/Image.h"

#include "engine/ImageItem.h"

namespace relmap {

Image::Image(TexturePtr texture, Color color) : m_item(new ImageItem), m_texture(std::move(texture))
{
    SetColor(color);
    adopt(m_item);
    // SetColor returns early for the default white and has no adopted item yet, so this is the
    // first push.
    Refresh();
}

void Image::apply(const QRectF &rect)
{
    m_item->SetRect(rect);
    m_item->SetTexture(m_texture, effectiveColor());
    m_item->SetPreserveAspect(m_preserveAspect);
    m_item->SetTileSize(m_tile);
}

void Image::SetTexture(TexturePtr texture)
{
    m_texture = std::move(texture);
    Refresh();
}

void Image::SetPreserveAspect(bool preserve)
{
    m_preserveAspect = preserve;
    Refresh();
}

void Image::SetTiled(QSizeF tile)
{
    m_tile = tile;
    Refresh();
}

} // namespace relmap
