// The list serialiser's reader (Base64 text of MS-NRBF bytes). A list that reads must serialise to a
// text that reads to the same list, null entries included, and serialising is stable from then on.
#include "storage/PrefsUtility.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace relmap;

namespace {

// Serialised bytes start with the stream header record: type 0, root id 1, header id -1, version 1.0.
bool looksLikeNrbf(const QByteArray &bytes) { return bytes.startsWith(QByteArray("\x00\x01\x00\x00\x00", 5)); }

bool sameList(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i] || a[i].isNull() != b[i].isNull())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw serialised bytes are wrapped in Base64 so mutations reach the record reader; anything else
    // is taken as the stored text itself.
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString text = looksLikeNrbf(bytes) ? QString::fromLatin1(bytes.toBase64()) : fuzz::Utf8(data, size);

    QString error;
    const auto list = PrefsUtility::Deserialize(text, &error);
    if (!list) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused value gives no reason"));
        return 0;
    }
    const QString written = PrefsUtility::Serialize(*list);
    const auto again = PrefsUtility::Deserialize(written, &error);
    FUZZ_CHECK(again, QStringLiteral("the written value does not read: %1").arg(error));
    FUZZ_CHECK(sameList(*again, *list), QStringLiteral("the written value reads to another list of %1").arg(again->size()));
    FUZZ_CHECK(PrefsUtility::Serialize(*again) == written, QStringLiteral("serialising is not stable"));
    return 0;
}
