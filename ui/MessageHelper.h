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

    // A question whose first answer destroys something: that answer in the warning style, the safe one
    // in the primary style, so that the safe answer is the one the eye and thumb go to.
    static void AskDestructive(const QString &text, const QString &destroy, const QString &keep,
                               Action onDestroy, Action onKeep);
    // Three answers of which the second destroys something and the third cancels (neutral style).
    static void ChooseWithDestructive(const QString &text, const QString &first, const QString &destroy,
                                      const QString &cancel, Action onFirst, Action onDestroy, Action onCancel);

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
