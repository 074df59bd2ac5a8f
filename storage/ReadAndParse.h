#pragma once

#include <QString>

#include <cstddef>
#include <functional>

namespace relmap {

// Calls read(i) for i = 0 .. count-1 on this thread, in order, and hands each text to parse(i, text)
// on worker threads as soon as it is read, so reading the store and parsing overlap. At most a few
// dozen texts wait at once, however large the store.
void ReadAndParse(size_t count, const std::function<QString(size_t)> &read,
                  const std::function<void(size_t, QString)> &parse);

} // namespace relmap
