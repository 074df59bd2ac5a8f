/*
 * Decodes Base64 with a lookup table, four characters at a time and then the short rest. Whatever
 * the fast path does not handle is handed over whole to Qt, which starts again from the original
 * text and decides whether it is valid.
 */
#include "storage/Base64.h"

#include <array>

namespace relmap {

namespace {

// Values of the alphabet run from 0 to 63 and leave the top two bits clear; this marker sets them,
// so a mask of 0xC0 detects it.
constexpr unsigned char kInvalid = 0xFF;

constexpr std::array<unsigned char, 256> MakeTable()
{
    std::array<unsigned char, 256> table{};
    for (auto &entry : table)
        entry = kInvalid;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

constexpr std::array<unsigned char, 256> kTable = MakeTable();

std::optional<QByteArray> QtDecode(const QByteArray &text)
{
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

} // namespace

std::optional<QByteArray> DecodeBase64(const QByteArray &text)
{
    const auto *in = reinterpret_cast<const unsigned char *>(text.constData());
    qsizetype size = text.size();
    // Qt takes one or two "=" only at the very end of a text whose length is a multiple of four.
    qsizetype padding = 0;
    // Stops at two: a third "=" stays in the text, is not in the table and so leads to QtDecode.
    while (padding < 2 && padding < size && in[size - 1 - padding] == '=')
        ++padding;
    if (padding > 0 && size % 4 != 0)
        return QtDecode(text);
    size -= padding;
    // Room for the most that can come out: 7 characters give 3 bytes for the full group and 2 for
    // the rest. The final truncate sets the true length.
    QByteArray out(size / 4 * 3 + 2, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    qsizetype i = 0, n = 0;
    for (; i + 4 <= size; i += 4) {
        const unsigned a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
        // One test covers four characters, as a marker in one of them survives the OR.
        if ((a | b | c | d) & 0xC0)
            return QtDecode(text);
        // "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
        const unsigned quad = a << 18 | b << 12 | c << 6 | d;
        o[n++] = static_cast<unsigned char>(quad >> 16);
        o[n++] = static_cast<unsigned char>(quad >> 8);
        o[n++] = static_cast<unsigned char>(quad);
    }
    // The last one to three characters: whole bytes out, the bits left over dropped, as Qt does.
    unsigned buffer = 0;
    int bits = 0;
    for (; i < size; ++i) {
        const unsigned v = kTable[in[i]];
        if (v & 0xC0)
            return QtDecode(text);
        buffer = buffer << 6 | v;
        bits += 6;
        // For "TWE" the bits go 6, 12, 18 without output, but a byte leaves at 12 and again at 10,
        // with 2 bits left over.
        if (bits >= 8) {
            bits -= 8;
            o[n++] = static_cast<unsigned char>(buffer >> bits);
            buffer &= (1u << bits) - 1;
        }
    }
    out.truncate(n);
    return out;
}

} // namespace relmap
