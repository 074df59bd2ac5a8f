#pragma once

#include "model/DiagramDocument.h"

#include <QPointF>
#include <QString>

namespace relmap {

class Common;

// The node half of the diagram text: the open diagram's settings and node objects to the text and
// back, through the editor context of the current screen.
namespace JsonHelper {

// The open diagram as its nodes show it; offset is the canvas offset (the objects area's local
// position).
DiagramDocument SceneDocument(const Common &common, QPointF offset);

// The text of the open diagram; offset is the canvas offset (the objects area's local position).
// False with a message when a picture cannot be encoded; *text is then left alone.
bool ToJson(QPointF offset, QString *text, QString *error);

// Applies the settings and makes one node per person, then relation, then group, and asks for a full
// redraw. Expects a canvas without nodes. False with a message at the first member that cannot be
// read; the nodes made before it stay.
bool FromJson(const QString &text, QString *error);

} // namespace JsonHelper

} // namespace relmap
