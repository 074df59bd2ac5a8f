/*
 * Makes the box looks and text inputs that the cloud screens share, built on the label and colours
 * of ListLook so that they match the list screen. The functions keep no state.
 */
#include "cloud/screens/AccountLook.h"

#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "list/ListLook.h"
#include "platform/Localization.h"

namespace relmap::AccountLook {

using namespace ListLook;

BoxLook Card()
{
    BoxLook look;
    look.fill = kCard;
    look.radius = 36;
    look.shadow = 12;
    return look;
}

BoxLook Button(const QColor &fill, const QColor &text, const QString &caption)
{
    BoxLook look = Label(34, text, true);
    look.fill = fill;
    look.radius = 48;
    look.text = caption;
    return look;
}

BoxLook Quiet(const QString &caption)
{
    return Button(QColor(0xee, 0xf1, 0xf5), kSubInk, caption);
}

BoxLook Title(const QString &text)
{
    BoxLook look = Label(46, kInk, true);
    look.text = text;
    return look;
}

BoxLook Note(const QString &text)
{
    BoxLook look = Label(30, kSubInk);
    look.wrap = true;
    look.text = text;
    return look;
}

TextInput *Field(const QString &name, GameObject *card, qreal fromTop, const QString &placeholder, bool password,
                 bool email)
{
    // Offsets grow upward from the card's top middle, so a field inside the card needs a negative
    // fromTop.
    GameObject *o = Place(name, card, {800, 110}, {0.5, 1}, {0.5, 1}, {0, fromTop});
    auto *input = o->AddComponent<TextInput>();
    input->SetFontSize(36);
    input->SetPlaceholder(placeholder);
    input->SetCharacterLimit(256);
    // Password wins when both flags are set; with neither, the input keeps its default content
    // type.
    if (password)
        input->SetContentType(TextInput::ContentType::Password);
    else if (email)
        input->SetContentType(TextInput::ContentType::Email);
    return input;
}

QString Text(const char *key)
{
    // Keys are read as Latin-1, so a key with other characters would not match.
    return Localization::Text(QString::fromLatin1(key));
}

} // namespace relmap::AccountLook
