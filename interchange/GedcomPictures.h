#pragma once

#include "core/Texture2D.h"

#include <QString>

namespace relmap::gedcom {

// Pictures named by OBJE FILE lines. A file outside the GEDCOM file's folder is never opened: a
// reference is followed only when it resolves (links included) into that folder or below it, and
// an absolute or escaping one is looked for by its bare file name in the folder itself.
class GedcomPictures
{
public:
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    // The file the reference names inside folder, or "" when there is none there.
    static QString Resolve(const QString &folder, const QString &reference);
    // The picture of a node: decoded safely (PNG or JPEG of a sane size), turned upright by its
    // recorded orientation, cut to a centred square and resized to side x side. None with an error.
    static TexturePtr LoadNodePicture(const QString &path, int side, QString *error);
};

} // namespace relmap::gedcom
