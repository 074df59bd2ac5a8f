#pragma once

#include "core/Texture2D.h"

#include <QString>
#include <QStringList>

namespace relmap {

// The background chooser's built-in pictures: whole pictures ("Background/BackgroundSheet" plus a
// suffix) and repeating patterns ("Background/BackgroundParticle" plus a suffix), drawn at build time
// by relmap-render-backgrounds.
namespace BuiltInBackgrounds {

// Every suffix of each kind, in the order the chooser shows them.
const QStringList &SheetSuffixes();
const QStringList &ParticleSuffixes();
// The resource a chooser button shows: its name with every "ImageSheet" (or "ImageParticle") removed.
QString SheetResourceOfButton(const QString &buttonName);
QString ParticleResourceOfButton(const QString &buttonName);
// A picture whose name contains "Particle" is a repeating pattern.
bool IsParticle(const QString &name);
// The picture of a resource; none (and error set) when there is no such resource or it does not read.
TexturePtr Load(const QString &resourceName, QString *error = nullptr);

} // namespace BuiltInBackgrounds

} // namespace relmap
