#include "storage/ByteReader.h"

#include <QStringDecoder>

namespace relmap {

void ByteReader::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 (at byte %2)").arg(message).arg(m_pos);
}

bool ByteReader::need(qsizetype count)
{
    if (!ok())
        return false;
    if (count > remaining()) {
        fail(QStringLiteral("The value ends early"));
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8()
{
    if (!need(1))
        return 0;
    return std::uint8_t(m_bytes[m_pos++]);
}

std::int32_t ByteReader::i32()
{
    if (!need(4))
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(m_bytes[m_pos + i])) << (8 * i);
    m_pos += 4;
    return std::int32_t(value);
}

QString ByteReader::lengthPrefixedString()
{
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        const std::uint8_t byte = u8();
        if (!ok())
            return {};
        // The fifth byte holds the top bits of a 31-bit length; anything more is not a length.
        if (i == 4 && byte > 0x07) {
            fail(QStringLiteral("A text length is out of range"));
            return {};
        }
        length |= std::uint32_t(byte & 0x7f) << (7 * i);
        if (!(byte & 0x80) || i == 4)
            break;
    }
    if (!need(qsizetype(length)))
        return {};
    // Stateless: a sequence cut at the end is an error, not left pending; a leading BOM is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(m_bytes.constData() + m_pos, qsizetype(length)));
    if (decoder.hasError()) {
        fail(QStringLiteral("A text is not valid UTF-8"));
        return {};
    }
    m_pos += qsizetype(length);
    return text;
}

} // namespace relmap
