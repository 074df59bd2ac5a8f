#pragma once

#include "model/Enumerations.h"

#include <QColor>
#include <QString>

namespace relmap {

// The badge a row shows for its diagram's category: the text key and the badge colour.
struct CategoryBadge
{
    QString textKey;
    QColor color;

    // Values outside the known categories show as "Other".
    static CategoryBadge For(Category category);
};

} // namespace relmap
