#pragma once

#include <QString>

#include <functional>

namespace relmap {

// A sample message box with a picture and two buttons, for demos and automation checks of the
// screen's message layer. answered gets "yes" or "no" after the box has closed.
class MessageDemo
{
public:
    static void Open(std::function<void(const QString &answer)> answered);
};

} // namespace relmap
