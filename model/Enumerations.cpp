/*
 * Turns a category into the text of its enumerator.
 */
#include "model/Enumerations.h"

namespace relmap {

QString CategoryName(Category category)
{
    // Without a default label, a compiler can warn when a new enumerator has no case here.
    switch (category) {
    case Category::Private:
        return QStringLiteral("Private");
    case Category::General:
        return QStringLiteral("General");
    case Category::MovieTV:
        return QStringLiteral("MovieTV");
    case Category::Novel:
        return QStringLiteral("Novel");
    case Category::ComicAnimation:
        return QStringLiteral("ComicAnimation");
    case Category::Other:
        return QStringLiteral("Other");
    }
    // Reached by a cast value such as Category(9), which gives "9".
    return QString::number(int(category));
}

} // namespace relmap
