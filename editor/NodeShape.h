#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture2D.h"

class QGraphicsItem;

namespace relmap {

class NodeShapeItem;

// A vector shape filling its object's rect: a fill colour, or a picture stretched over the rect and
// tinted by that colour, clipped to the outline preset, with an outline drawn inside the rect.
// Setters that do not change anything leave the drawing alone, so nodes may apply their look every
// frame without repainting.
class NodeShape : public Component
{
public:
    enum class Kind { Rectangle, Ellipse, Triangle, Diamond, Pentagon, Hexagon, Star };

    NodeShape();
    ~NodeShape() override;

    Kind kind() const { return m_kind; }
    void SetKind(Kind kind);
    float roundness() const { return m_roundness; }
    void SetRoundness(float roundness);
    Color fillColor() const { return m_fill; }
    void SetFillColor(Color color);
    const TexturePtr &texture() const { return m_texture; }
    void SetTexture(TexturePtr texture);
    Color outlineColor() const { return m_outline; }
    void SetOutlineColor(Color color);
    float outlineSize() const { return m_outlineSize; }
    void SetOutlineSize(float size);
    // The rect changed (or anything else outside the setters): draw anew.
    void Refresh();

    void LateUpdate() override;
    QGraphicsItem *item() const;

private:
    friend class NodeShapeItem;
    void changed();

    NodeShapeItem *m_item = nullptr;
    Kind m_kind = Kind::Rectangle;
    float m_roundness = 0;
    Color m_fill = Color::white();
    TexturePtr m_texture;
    Color m_outline = Color::black();
    float m_outlineSize = 0;
};

} // namespace relmap
