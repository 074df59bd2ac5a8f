#pragma once

#include "list/BoxLook.h"

#include <QSizeF>
#include <QString>

namespace relmap {

class GameObject;
class TextInput;

// The looks of the account panel, the account dialog and the gallery, in the list screen's colours.
namespace AccountLook {

BoxLook Card();
// A filled button, or an outlined one on a light card.
BoxLook Button(const QColor &fill, const QColor &text, const QString &caption);
BoxLook Quiet(const QString &caption);
BoxLook Title(const QString &text);
BoxLook Note(const QString &text);
// A text input at the top of its parent card: placeholder, kind, one line.
TextInput *Field(const QString &name, GameObject *card, qreal fromTop, const QString &placeholder, bool password,
                 bool email);
// The localised text of a key.
QString Text(const char *key);

} // namespace AccountLook

} // namespace relmap
