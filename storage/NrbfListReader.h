#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace relmap {

// The reading half of NrbfStringList: the records of a List<string> stream, each read bounds-checked.
std::optional<QStringList> ReadNrbfStringList(const QByteArray &bytes, QString *error);

} // namespace relmap
