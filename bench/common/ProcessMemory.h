#pragma once

#include <QFile>

#include <cstring>

namespace relmap::bench {

// The process's resident memory in MB from /proc/self/status (Linux): "VmRSS:" now, "VmHWM:" its
// highest since the last ResetPeakMemory.
inline double MemoryMB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

inline void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace relmap::bench
