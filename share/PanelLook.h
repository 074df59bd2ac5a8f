#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

#include "core/Color.h"

namespace relmap {

class GameObject;
class Text;

// The parts the share and publish panels are drawn with.
namespace PanelLook {

inline constexpr QSizeF kChoice{420, 130};

GameObject *Place(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF position);
// Wrapped, centred text that lets touches through.
Text *Label(GameObject *o, const QString &caption, qreal size, Color color, bool bold);
// A rounded button of kChoice's size, the primary ones in the accent colour.
GameObject *Choice(const QString &name, GameObject *card, const QString &caption, QPointF position,
                   std::function<void()> onClick, bool primary);
// The layer's touch guard and its card, centred; the layer is switched off.
GameObject *Card(GameObject *layer, QSizeF size);

} // namespace PanelLook

} // namespace relmap
