#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares. A broken property aborts, so libFuzzer keeps the input as a crash and
// the replay build fails its ctest entry.
#define FUZZ_CHECK(condition, message)                                                                 \
    do {                                                                                               \
        if (!(condition))                                                                              \
            ::relmap::fuzz::Fail(__FILE__, __LINE__, #condition, message);                             \
    } while (false)

namespace relmap::fuzz {

[[noreturn]] void Fail(const char *file, int line, const char *condition, const QString &message);

// Readers that load Qt plugins (image formats, SQL drivers) need an application object; made once.
void EnsureApplication();
// Drops Qt's messages but the fatal ones: decoders warn about every damaged input, and millions of
// such lines would only slow the run.
void QuietQtMessages();

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Outside text arrives as UTF-8; invalid sequences become replacement characters, as Qt reads them.
inline QString Utf8(const uint8_t *data, size_t size) { return QString::fromUtf8(Bytes(data, size)); }

} // namespace relmap::fuzz
