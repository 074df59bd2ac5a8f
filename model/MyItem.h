#pragma once

#include <QString>

namespace relmap {

// The person a row of the person lists stands for, so dialogs can read back which persons were ticked.
struct MyItem
{
    QString ID;
    QString Name;
    // Neither set nor read by the app.
    QString Tag;
};

} // namespace relmap
