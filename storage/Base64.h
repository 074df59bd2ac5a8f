#pragma once

#include <QByteArray>

#include <optional>

namespace relmap {

// Decodes standard Base64 exactly as QByteArray::fromBase64Encoding with
// AbortOnBase64DecodingErrors does (the same bytes, the same inputs refused), several times faster
// for the plain padded or unpadded text that stored pictures are; any other input goes to Qt's.
std::optional<QByteArray> DecodeBase64(const QByteArray &text);

} // namespace relmap
