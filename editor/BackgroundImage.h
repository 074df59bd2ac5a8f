#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture2D.h"

namespace relmap {

class BackgroundImageItem;

// Fills its object's rect with a colour, or with a picture tinted by that colour (alpha included),
// tiled at the picture's own size or stretched once.
class BackgroundImage : public Component
{
public:
    BackgroundImage();
    ~BackgroundImage() override;

    Color color() const { return m_color; }
    const TexturePtr &texture() const { return m_texture; }
    bool tiled() const { return m_tiled; }
    void Set(Color color, TexturePtr texture, bool tiled);
    void LateUpdate() override;

private:
    friend class BackgroundImageItem;
    BackgroundImageItem *m_item = nullptr;
    Color m_color = Color::white();
    TexturePtr m_texture;
    bool m_tiled = false;
};

} // namespace relmap
