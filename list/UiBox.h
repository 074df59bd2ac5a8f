#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/Texture2D.h"
#include "list/BoxLook.h"

#include <QColor>
#include <QString>

#include <functional>

namespace relmap {

class UiBoxItem;

// The list screen's drawing piece: a rounded box filling the object's rect with an optional soft
// shadow, outline, picture (cut to fill the box) and text, and an optional click action (then it
// darkens while pressed). Objects without an action let presses and drags pass to their parents.
class UiBox : public Component, public PointerHandler
{
public:
    using Look = BoxLook;

    UiBox();
    explicit UiBox(Look look, std::function<void()> onClick = {});
    ~UiBox() override;

    const Look &look() const { return m_look; }
    void SetLook(const Look &look);
    void SetText(const QString &text);
    const QString &text() const { return m_look.text; }
    void SetFill(const QColor &fill);
    void SetImage(TexturePtr image);
    const TexturePtr &image() const { return m_image; }
    void SetOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }
    bool pressed() const { return m_pressed; }

    std::optional<QString> dumpText() const override;
    bool IsRaycastTarget() const override { return bool(m_onClick); }
    bool WantsPress() const override { return bool(m_onClick); }
    void OnPointerDown(const PointerEventData &) override;
    void OnPointerUp(const PointerEventData &) override;
    void OnPointerClick(const PointerEventData &) override;

    // Width of the text on one line, in canvas units.
    qreal textWidth() const;
    // Called when the object's rect changes size (the item caches its geometry).
    void RefreshGeometry();

private:
    void setPressed(bool pressed);

    Look m_look;
    TexturePtr m_image;
    std::function<void()> m_onClick;
    bool m_pressed = false;
    UiBoxItem *m_item = nullptr;
};

} // namespace relmap
