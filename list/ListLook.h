#pragma once

#include "list/UiBox.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <functional>

namespace relmap {

class GameObject;

// Colours and the object helper shared by the list screen's builders.
namespace ListLook {

inline const QColor kHeader{0x2f, 0x5d, 0x8a};
inline const QColor kBackground{0xf3, 0xf5, 0xf8};
inline const QColor kAccent{0x46, 0x7f, 0xb8};
inline const QColor kCard{0xff, 0xff, 0xff};
inline const QColor kInk{0x1f, 0x29, 0x33};
inline const QColor kSubInk{0x5f, 0x6b, 0x7a};
inline const QColor kDanger{0xe0, 0x5a, 0x5a};
inline const QColor kDownload{0x3f, 0xa5, 0x6b};
inline const QColor kPlaceholder{0xe4, 0xe9, 0xef};

// An object with a rect placed at position from the anchor point of its parent's rect, carrying a box.
GameObject *Box(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                QPointF position, UiBox::Look look, std::function<void()> onClick = {});

// Text in a box without a fill.
UiBox::Look Label(int pixelSize, const QColor &color, bool bold = false,
                  Qt::Alignment align = Qt::AlignCenter);

} // namespace ListLook

} // namespace relmap
