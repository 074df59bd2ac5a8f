#pragma once

#include "engine/Component.h"

#include <QSizeF>

namespace relmap {

// Keeps a box as large as the text of its first child: 20 units of room left and right, 10 above
// and below, and never narrower than 100.
class AdjustObjectByTextSize : public Component
{
public:
    static QSizeF BoxSize(QSizeF preferredText);

    void LateUpdate() override;
};

} // namespace relmap
