#pragma once

#include "engine/Component.h"

#include <QString>

namespace relmap {

// Carried by each row of the person lists, so dialogs can read back which persons were ticked.
class MyItem : public Component
{
public:
    QString ID;
    QString Name;
    // Neither set nor read by the app.
    QString Tag;
};

} // namespace relmap
