#pragma once

#include <QString>

namespace relmap {

// A new random (version 4) UUID as 32 lowercase hexadecimal digits, no hyphens or braces.
QString NewIdentifier();

} // namespace relmap
