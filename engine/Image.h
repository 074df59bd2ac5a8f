#pragma once

#include "engine/Graphic.h"
#include "core/Texture2D.h"

namespace relmap {

class ImageItem;

// A picture in the object's rect, multiplied by the colour; a plain colour panel without one.
class Image : public Graphic
{
public:
    explicit Image(TexturePtr texture = {}, Color color = Color::white());

    const TexturePtr &texture() const { return m_texture; }
    void SetTexture(TexturePtr texture);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    // Repeats the picture in tiles of that size (local units); an empty size stretches it once.
    void SetTiled(QSizeF tile);

protected:
    void apply(const QRectF &rect) override;

private:
    ImageItem *m_item;
    TexturePtr m_texture;
    bool m_preserveAspect = false;
    QSizeF m_tile;
};

} // namespace relmap
