#pragma once

#include "core/Texture2D.h"

#include <QString>
#include <QStringList>

namespace relmap {

// The app's built-in icon pictures, picture resources named "ImageIcon/icon" plus a suffix (drawn at
// build time from Noto Color Emoji, 256 x 256).
namespace BuiltInIcons {

constexpr int kSize = 256;

// Every suffix, in the order the picker shows them.
const QStringList &Suffixes();
QString ResourceName(const QString &suffix);
// The resource an icon button shows: its name with every "Button" removed, after "ImageIcon/icon".
QString ResourceNameOfButton(const QString &buttonName);
// The picture of a resource; none (and error set) when there is no such resource or it does not read.
TexturePtr Load(const QString &resourceName, QString *error = nullptr);

} // namespace BuiltInIcons

} // namespace relmap
