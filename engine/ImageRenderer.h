#pragma once

#include "core/Texture2D.h"
#include "engine/Graphic.h"

#include <optional>

namespace relmap {

class ImageItem;

// A picture in world space (a sprite), centred on its object: as big as its drawSize, else as the
// object's rect, else one local unit per picture pixel. Flips mirror it about its centre.
class ImageRenderer : public Graphic
{
public:
    explicit ImageRenderer(TexturePtr texture = {}, Color color = Color::white());

    const TexturePtr &texture() const { return m_texture; }
    void SetTexture(TexturePtr texture);
    std::optional<QSizeF> drawSize() const { return m_drawSize; }
    void SetDrawSize(std::optional<QSizeF> size);
    void SetFlip(bool x, bool y);
    // See ImageItem::SetEdgeRepaints.
    void SetEdgeRepaints(bool on);
    // The rect drawn, in local y-up units.
    QRectF drawnRect() const;

protected:
    void apply(const QRectF &rect) override;

private:
    ImageItem *m_item;
    TexturePtr m_texture;
    std::optional<QSizeF> m_drawSize;
    bool m_flipX = false, m_flipY = false;
};

} // namespace relmap
