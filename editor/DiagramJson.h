#pragma once

#include "model/DiagramDocument.h"

#include <QPointF>
#include <QString>

namespace relmap {

class Common;

// The open diagram's document to the diagram text and back, through the editor context of the current
// screen.
namespace JsonHelper {

// The open diagram as its nodes show it, positions taken back to the text's units; offset is the
// canvas offset (the objects area's local position). What the document must equal after any edit.
DiagramDocument SceneDocument(const Common &common, QPointF offset);

// The text of the open diagram's document. False with a message when a picture cannot be encoded;
// *text is then left alone.
bool ToJson(QString *text, QString *error);

// Reads the text into the open diagram's document, makes its nodes and asks for a full redraw.
// Expects a canvas without nodes. False with a message at the first member that cannot be read; the
// nodes made before it stay.
bool FromJson(const QString &text, QString *error);

} // namespace JsonHelper

} // namespace relmap
