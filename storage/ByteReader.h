#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace relmap {

// A bounds-checked little-endian cursor over outside bytes. A read past the end, or a value out of
// its range, fails the reader: it keeps the first message, and every later read gives zero, so a
// caller checks ok() at the points where a value decides what comes next.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    std::uint8_t u8();
    std::int32_t i32();
    // The 7-bit encoded length (at most five bytes, 0 to 2^31 - 1) and that many UTF-8 bytes.
    QString lengthPrefixedString();

    void fail(const QString &message);

private:
    bool need(qsizetype count);

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace relmap
