/*
 * Builds the parts of a settings row as child objects placed from the row's centre. Row makes the
 * container and its caption, and the other builders each add one control to it and hand the
 * caller's callback to that control. What they return is the handle for later changes: a swatch's
 * colour is not set here, so the caller finds the "Color" child and fills it. SetUsable relies on
 * the same naming, looking for a child called "Text".
 */
#include "dialogs/SettingsLook.h"

#include "dialogs/DialogLook.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

#include <QImage>

namespace relmap::SettingsLook {

using namespace DialogLook;

GameObject *Row(GameObject *parent, const QString &name, const QString &key, qreal y, QSizeF size)
{
    GameObject *row = Place(name, parent, size, {0, y});
    // The caption fills the left 45% of the row: at 920 wide it is 414 wide, centred at -253, and
    // so runs from -460 to -46. In a row 200 tall its centre rises to 55, which leaves 5 units
    // above its 80-unit box.
    Text *caption = Label(QStringLiteral("Caption"), row, Localization::Text(key), {size.width() * 0.45, 80},
                          {-size.width() * 0.275, size.height() > kRowHeight ? size.height() / 2 - 45 : 0}, 38,
                          UiTheme::text(), true, Qt::AlignLeft | Qt::AlignVCenter);
    caption->SetFitWidth(true, 24);
    return row;
}

namespace {

TexturePtr checkerboard()
{
    // Made on the first call and shared by every swatch after that. At 196 by 66 it matches the
    // swatch shapes, with squares of 11 pixels starting white at the corner.
    static const TexturePtr made = [] {
        QImage image(196, 66, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, ((x / 11 + y / 11) % 2) ? qRgb(204, 208, 216) : qRgb(255, 255, 255));
        return Texture2D::FromImage(image);
    }();
    return made;
}

} // namespace

GameObject *ColorSwatch(GameObject *row, const QString &name, std::function<void()> onClick, qreal x)
{
    GameObject *button = Place(name, row, {220, 90}, {x, 0});
    auto *back = button->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
    back->SetRoundness(22);
    back->SetOutline(UiTheme::border(), 3);
    auto *b = button->AddComponent<Button>();
    b->SetTargetGraphic(back);
    b->AddListener(std::move(onClick));
    // A checkerboard under the swatch, as paint programs show it: a clear colour reads as "none"
    // rather than as an empty button.
    auto *checker = Place(QStringLiteral("Checker"), button, {196, 66}, {0, 0})->AddComponent<VectorShape>();
    checker->SetRoundness(16);
    checker->SetFillTexture(checkerboard());
    // Neither inner shape takes raycasts, so a tap on the colour still lands on the button's own
    // background.
    checker->SetRaycastTarget(false);
    auto *swatch = Place(QStringLiteral("Color"), button, {196, 66}, {0, 0})->AddComponent<VectorShape>();
    swatch->SetRoundness(16);
    swatch->SetOutline(UiTheme::border(), 2);
    swatch->SetRaycastTarget(false);
    return button;
}

Toggle *Switch(GameObject *row, const QString &name, std::function<void(bool)> onChange, qreal x)
{
    auto *toggle = Place(name, row, {140, 72}, {x, 0})->AddComponent<Toggle>();
    toggle->SetColors(UiTheme::accent(), UiTheme::track());
    toggle->AddListener(std::move(onChange));
    return toggle;
}

Button *ExplanationButton(GameObject *row, std::function<void()> onClick, qreal x)
{
    // At the default x it spans 194 to 266, clear of a default Switch, which starts at 310.
    GameObject *o = Place(QStringLiteral("ExplanationButton"), row, {72, 72}, {x, 0});
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Ellipse, UiTheme::accentSoft());
    auto *b = o->AddComponent<Button>();
    b->SetTargetGraphic(shape);
    b->AddListener(std::move(onClick));
    Label(QStringLiteral("Text"), o, QStringLiteral("?"), {72, 72}, {0, 0}, 40, UiTheme::accent(), true);
    return b;
}

void SetUsable(Button *button, bool usable)
{
    constexpr Color faded{1, 1, 1, 0.4f};
    button->SetInteractable(usable);
    button->SetTints(Color::white(), UiTheme::pressedTint(), faded);
    // The caption is tinted apart from the button's own tints, and a button without a "Text" child
    // just skips this. Both states set a tint, so a later call with true undoes the fading.
    if (GameObject *caption = button->gameObject()->Find(QStringLiteral("Text")))
        if (auto *text = caption->GetComponent<Text>())
            text->SetStateTint(usable ? Color::white() : faded);
}

} // namespace relmap::SettingsLook
