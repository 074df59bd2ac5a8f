#pragma once

#include <QColor>
#include <QString>

namespace relmap {

// How one of the list screen's boxes looks: a rounded panel with an optional soft shadow and
// outline, and an optional text.
struct BoxLook
{
    QColor fill = Qt::transparent;
    qreal radius = 0;
    QColor outline = Qt::transparent;
    qreal outlineWidth = 0;
    qreal shadow = 0; // depth of the drop shadow, canvas units
    QString text;
    int pixelSize = 40;
    QColor textColor = Qt::black;
    bool bold = false;
    Qt::Alignment align = Qt::AlignCenter;
    bool wrap = false;  // otherwise one line, cut with an ellipsis
    qreal padding = 0;  // between the box edge and its text
    bool label = false; // carries a text even while it is empty
};

} // namespace relmap
