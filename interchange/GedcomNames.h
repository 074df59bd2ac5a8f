#pragma once

#include <QString>

namespace relmap::gedcom {

// Our own marks in the files we write: the header's source, the title, and node positions.
namespace Tags {
inline constexpr char16_t kSource[] = u"RELMAP";
inline constexpr char16_t kTitle[] = u"_RELMAP_TITLE";
inline constexpr char16_t kPosition[] = u"_RELMAP_POS";
} // namespace Tags

// A NAME value as a person's name: the slashes round the surname left out, spaces made single.
QString PersonName(const QString &value);

} // namespace relmap::gedcom
