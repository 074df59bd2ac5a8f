/*
 * Maps a diagram category to the text key and colour of its badge through one switch; the key is
 * translated later by the row that shows it.
 */
#include "list/CategoryBadge.h"

namespace relmap {

CategoryBadge CategoryBadge::For(Category category)
{
    switch (category) {
    case Category::Private:
        return {QStringLiteral("ItemCategoryPrivate"), QColor(125, 188, 210)};
    case Category::General:
        return {QStringLiteral("ItemCategoryGeneral"), QColor(164, 170, 204)};
    case Category::MovieTV:
        return {QStringLiteral("ItemCategoryMovieTV"), QColor(215, 139, 147)};
    case Category::Novel:
        return {QStringLiteral("ItemCategoryNovel"), QColor(242, 213, 140)};
    case Category::ComicAnimation:
        return {QStringLiteral("ItemCategoryComicAnimation"), QColor(211, 224, 142)};
    case Category::Other:
        // Leaves the switch for the shared return below, which also serves values that match no
        // case.
        break;
    }
    return {QStringLiteral("ItemCategoryOther"), QColor(125, 198, 158)};
}

} // namespace relmap
