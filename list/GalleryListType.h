#pragma once

namespace relmap {

// Which list a row belongs to; stored in the row as an integer, so the values never change.
enum class GalleryListType : int { NomalDiagramList = 0, GlobalGallery = 1, UserBackup = 2 };

// The list the gallery screen opens with, set by the list screen before it loads "Gallery".
struct GallerySelection
{
    static inline GalleryListType _type = GalleryListType::GlobalGallery;
};

} // namespace relmap
