/*
 * Turns each kind of notice or question into a list of button specs for open, which switches the
 * message layer on, has MsgBox cleared and shown, and fills it with text, an optional picture and
 * the buttons. A press goes through MsgBox, which empties the box first, to doAction, which runs
 * the caller's action and then decides whether the layer goes off. The layer is looked up by its
 * tag at each switch, so no pointer to it is kept here between screens.
 */
#include "ui/MessageHelper.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "ui/MsgBox.h"

#include <QDebug>

namespace relmap {

// Holds references, not copies, so a spec is valid only while the caller's arguments live, which
// covers the call of open and no more.
struct MessageHelper::ButtonSpec
{
    MsgBoxButton type;
    const QString &caption;
    const Action &action;
};

void MessageHelper::Info(const QString &text, const QString &button, Action action)
{
    open(text, nullptr, {{MsgBoxButton::Info, button, action}});
}

void MessageHelper::Info(const QString &text, const TexturePtr &image, const QString &button, Action action)
{
    open(text, &image, {{MsgBoxButton::Info, button, action}});
}

void MessageHelper::Show(const QString &text, const QString &button, Action action)
{
    open(text, nullptr, {{MsgBoxButton::Info, button, action}});
}

void MessageHelper::Show(const QString &text, const TexturePtr &image, const QString &button, Action action)
{
    open(text, &image, {{MsgBoxButton::Info, button, action}});
}

void MessageHelper::Show(const QString &text, const QString &button1, const QString &button2, Action action1,
                         Action action2)
{
    open(text, nullptr,
         {{MsgBoxButton::Positive, button1, action1}, {MsgBoxButton::Negative, button2, action2}});
}

void MessageHelper::Show(const QString &text, const TexturePtr &image, const QString &button1,
                         const QString &button2, Action action1, Action action2)
{
    open(text, &image,
         {{MsgBoxButton::Positive, button1, action1}, {MsgBoxButton::Negative, button2, action2}});
}

void MessageHelper::Show(const QString &text, const QString &button1, const QString &button2,
                         const QString &button3, Action action1, Action action2, Action action3)
{
    open(text, nullptr,
         {{MsgBoxButton::Positive, button1, action1},
          {MsgBoxButton::Negative, button2, action2},
          {MsgBoxButton::Info, button3, action3}});
}

void MessageHelper::Show(const QString &text, const TexturePtr &image, const QString &button1,
                         const QString &button2, const QString &button3, Action action1, Action action2,
                         Action action3)
{
    open(text, &image,
         {{MsgBoxButton::Positive, button1, action1},
          {MsgBoxButton::Negative, button2, action2},
          {MsgBoxButton::Info, button3, action3}});
}

void MessageHelper::AskDestructive(const QString &text, const QString &destroy, const QString &keep,
                                   Action onDestroy, Action onKeep)
{
    open(text, nullptr, {{MsgBoxButton::Warning, destroy, onDestroy}, {MsgBoxButton::Positive, keep, onKeep}});
}

void MessageHelper::ChooseWithDestructive(const QString &text, const QString &first, const QString &destroy,
                                          const QString &cancel, Action onFirst, Action onDestroy,
                                          Action onCancel)
{
    open(text, nullptr,
         {{MsgBoxButton::Positive, first, onFirst},
          {MsgBoxButton::Warning, destroy, onDestroy},
          {MsgBoxButton::Negative, cancel, onCancel}});
}

// image is a pointer so that null can mean a message without a picture; a pointer to an empty
// texture is still passed on to the box. Buttons are added in list order.
void MessageHelper::open(const QString &text, const TexturePtr *image,
                         std::initializer_list<ButtonSpec> buttons)
{
    SetMsgCanvasOn(true);
    MsgBox *box = MsgBox::Show();
    if (!box)
        return;
    box->Message(text, _darkColor);
    if (image)
        box->Image(*image);
    // The closure copies the action, because the spec and the argument it refers to are gone by
    // the time of a press.
    for (const ButtonSpec &b : buttons)
        box->Button(b.type, b.caption, [action = b.action] { doAction(action); });
}

void MessageHelper::doAction(const Action &action)
{
    MsgBox *box = MsgBox::Find();
    // The press has already raised the counter by clearing the box. Say showing the message made
    // it 1 and the press 2, so before is 2: an action that opens another message makes it 3 and
    // the layer stays on, while one that opens nothing leaves it at 2 and the layer goes off.
    const unsigned before = box ? box->generation() : 0;
    if (action)
        action();
    // The action may have changed the screen; look again.
    MsgBox *after = MsgBox::Find();
    // The pointers are compared too, since the counters of two different boxes say nothing about
    // each other.
    if (after && after == box && after->generation() != before)
        return;
    SetMsgCanvasOn(false);
}

GameObject *MessageHelper::MsgCanvas()
{
    return GameObject::FindWithTag(QStringLiteral("MsgCanvas"));
}

void MessageHelper::SetMsgCanvasOn(bool on)
{
    GameObject *layer = MsgCanvas();
    if (!layer) {
        qCritical().noquote() << "The screen has no object tagged MsgCanvas.";
        return;
    }
    if (auto *canvas = layer->GetComponent<Canvas>())
        canvas->SetEnabled(on);
    // The engine's layers always draw; group alpha and ray blocking make the switch visible.
    auto *group = layer->GetComponent<CanvasGroup>();
    if (!group)
        group = layer->AddComponent<CanvasGroup>();
    group->SetAlpha(on ? 1.0 : 0.0);
    group->SetBlocksRaycasts(on);
    group->SetInteractable(on);
}

bool MessageHelper::IsMsgCanvasOn()
{
    GameObject *layer = MsgCanvas();
    if (!layer)
        return false;
    auto *canvas = layer->GetComponent<Canvas>();
    // Reads the Canvas flag alone: a layer without a Canvas counts as off, whatever its group
    // shows.
    return canvas ? canvas->enabled() : false;
}

} // namespace relmap
