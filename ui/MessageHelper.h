#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace relmap {

class GameObject;

// The app's way to put a notice, question or error to the user: switches the screen's "MsgCanvas"
// layer on, fills its message box and switches the layer off once a button's action has run.
// Texts and captions arrive finished (already localised by the caller).
class MessageHelper
{
public:
    using Action = std::function<void()>;

    static constexpr Color _darkColor{80.0f / 255.0f, 80.0f / 255.0f, 80.0f / 255.0f, 1.0f};

    static void Info(const QString &text, const QString &button, Action action);
    static void Info(const QString &text, const TexturePtr &image, const QString &button, Action action);

    static void Show(const QString &text, const QString &button, Action action);
    static void Show(const QString &text, const TexturePtr &image, const QString &button, Action action);
    static void Show(const QString &text, const QString &button1, const QString &button2, Action action1,
                     Action action2);
    static void Show(const QString &text, const TexturePtr &image, const QString &button1,
                     const QString &button2, Action action1, Action action2);
    static void Show(const QString &text, const QString &button1, const QString &button2,
                     const QString &button3, Action action1, Action action2, Action action3);
    static void Show(const QString &text, const TexturePtr &image, const QString &button1,
                     const QString &button2, const QString &button3, Action action1, Action action2,
                     Action action3);

    // Runs a button's action, then switches the layer off, unless the action has put up a new message
    // (the box was refilled meanwhile), which must stay on screen.
    static void doAction(const Action &action);

    // The layer switch. A switched-off layer draws nothing and lets every touch through.
    static GameObject *MsgCanvas();
    static void SetMsgCanvasOn(bool on);
    static bool IsMsgCanvasOn();

private:
    struct ButtonSpec;
    static void open(const QString &text, const TexturePtr *image, std::initializer_list<ButtonSpec> buttons);
};

} // namespace relmap
