// The picture import of a picked file: format, structure and size checks, the recorded orientation
// and the scaled decode. What is read must be upright-sized within the asked side, and reading the
// same bytes again must give the same pixels.
#include "pictures/PictureImport.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace relmap;

namespace {
// Small enough that every accepted input is decoded scaled, as a large photo is.
constexpr int kSide = 256;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const auto read = PictureImport::ReadBytes(bytes, kSide);
    if (!read.picture) {
        FUZZ_CHECK(!read.error.isEmpty(), QStringLiteral("a refused picture gives no reason"));
        return 0;
    }
    const int w = read.picture->width(), h = read.picture->height();
    FUZZ_CHECK(w > 0 && h > 0 && w <= kSide && h <= kSide, QStringLiteral("read at %1 x %2").arg(w).arg(h));
    const auto again = PictureImport::ReadBytes(bytes, kSide);
    FUZZ_CHECK(again.picture && again.picture->image() == read.picture->image(),
               QStringLiteral("the same bytes read differently"));
    return 0;
}
