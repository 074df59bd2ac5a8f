#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace relmap {

class Button;
class GameObject;
class Toggle;

// The rows the settings and background dialogs are made of: a caption on the left and its control on
// the right.
namespace SettingsLook {

constexpr qreal kRowWidth = 920;
constexpr qreal kRowHeight = 110;

// A row named `name` with the localised caption of `key` (at the top of a taller row), centred at y
// from parent's origin.
GameObject *Row(GameObject *parent, const QString &name, const QString &key, qreal y,
                QSizeF size = {kRowWidth, kRowHeight});
// A colour button "<name>" on the right of the row, its swatch "<name>/Color" (a vector shape).
GameObject *ColorSwatch(GameObject *row, const QString &name, std::function<void()> onClick, qreal x = 330);
// A switch on the right of the row.
Toggle *Switch(GameObject *row, const QString &name, std::function<void(bool)> onChange, qreal x = 380);
// A round "?" button ("ExplanationButton") left of the row's right end.
Button *ExplanationButton(GameObject *row, std::function<void()> onClick, qreal x = 230);
// A button that cannot act now (nothing to act on, or not there yet): shown faded, caption and all,
// and taking no taps.
void SetUsable(Button *button, bool usable);

} // namespace SettingsLook

} // namespace relmap
