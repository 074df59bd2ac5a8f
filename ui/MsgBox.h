#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "engine/Component.h"
#include "ui/MsgBoxButton.h"

#include <array>
#include <functional>
#include <vector>

namespace relmap {

class GameObject;

// The one modal message box of a screen: a guard that covers the screen, and a box panel holding
// text lines and pictures (ContentGroup) above a row of buttons (ButtonGroup). The screen's layout
// wires the objects and the templates; templates are factories that build one line, picture or button
// below the given parent and return its root. The guard and the box panel are active only while a
// message is up.
class MsgBox : public Component
{
public:
    using MessageTemplate = std::function<GameObject *(GameObject *parent, const QString &text, Color color)>;
    using ImageTemplate = std::function<GameObject *(GameObject *parent, const TexturePtr &texture)>;
    using ButtonTemplate = std::function<GameObject *(GameObject *parent, const QString &caption,
                                                      std::function<void()> onPress)>;

    MsgBox();
    ~MsgBox() override;

    // Set by the layout.
    GameObject *Guard = nullptr;
    GameObject *Box = nullptr;
    MessageTemplate MessagePrototype;
    ImageTemplate ImagePrototype;
    std::array<ButtonTemplate, kMsgBoxButtonKinds> ButtonPrototypes;
    GameObject *ContentGroup = nullptr;
    GameObject *ButtonGroup = nullptr;

    // What the current message made; owned by the box, destroyed when it is cleared.
    std::vector<GameObject *> ContentList;
    std::vector<GameObject *> ButtonList;
    bool IsVisible = false;

    // The one box of the current screen; none (with an error line) when there is none or several.
    static MsgBox *Find();
    static MsgBox *Show();
    static MsgBox *Hide(bool animated);

    void Init();
    MsgBox &Message(const QString &text, Color color);
    MsgBox &Message(const QString &text) { return Message(text, Color::black()); }
    // At the picture's own pixel size; callers scale it beforehand.
    MsgBox &Image(const TexturePtr &texture);
    // Pressing the button empties the box, then runs action. A button of a message that has since been
    // cleared or replaced does nothing, so an action runs at most once.
    MsgBox &Button(MsgBoxButton type, const QString &text, std::function<void()> action);

    bool IsPicture(const GameObject *o) const;

    // Increases with every clearing; lets callers tell whether the box was refilled meanwhile.
    unsigned generation() const { return m_generation; }

    void Start() override;
    // For automation: whether a message is up.
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(IsVisible); }

private:
    bool m_shownBeforeStart = false;
    void setGuardColor(Color color);
    void setShown(bool shown);

    unsigned m_generation = 0;
    std::vector<const GameObject *> m_pictures;
};

} // namespace relmap
