#pragma once

#include "core/Texture2D.h"
#include "list/BoxLook.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <functional>

namespace relmap {

class GameObject;

// Colours and the object helpers shared by the list screen's builders and rows.
namespace ListLook {

inline const QColor kHeader{0x2f, 0x5d, 0x8a};
inline const QColor kBackground{0xf3, 0xf5, 0xf8};
inline const QColor kAccent{0x42, 0x77, 0xad};
inline const QColor kCard{0xff, 0xff, 0xff};
inline const QColor kInk{0x1f, 0x29, 0x33};
inline const QColor kSubInk{0x5f, 0x6b, 0x7a};
inline const QColor kDanger{0xd9, 0x36, 0x36};
inline const QColor kDownload{0x32, 0x84, 0x55};
inline const QColor kPlaceholder{0xe4, 0xe9, 0xef};

// An object with a rect placed at position from the anchor point of its parent's rect.
GameObject *Place(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                  QPointF position);

// A placed object drawn by the engine's components: a VectorShape for the panel, a Text for the
// text (on a child "Text" when padded) and a Button when it has a click action. Objects without an
// action let presses and drags pass to their parents.
GameObject *Box(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                QPointF position, BoxLook look, std::function<void()> onClick = {});
// A card drawn by a UiBox (fill, radius and shadow of the look), clickable through a Button.
GameObject *Card(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                 QPointF position, BoxLook look, std::function<void()> onClick = {});

// Text in a box without a fill.
BoxLook Label(int pixelSize, const QColor &color, bool bold = false, Qt::Alignment align = Qt::AlignCenter);

// The text of a box, whichever way it is drawn; one-line texts are cut with an ellipsis to fit.
void SetText(GameObject *box, const QString &text);
QString TextOf(GameObject *box);
// Width of the box's text on one line, in canvas units.
qreal TextWidth(GameObject *box);
void SetFill(GameObject *box, const QColor &fill);
// The picture fills the box's panel, cut to its aspect; none shows the placeholder colour.
void SetPicture(GameObject *box, const TexturePtr &picture);
// Call after changing the box's size.
void Resized(GameObject *box);

} // namespace ListLook

} // namespace relmap
