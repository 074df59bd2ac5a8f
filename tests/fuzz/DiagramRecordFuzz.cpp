// The stored diagram record reader. An entry read from a record must write a record that reads to an
// entry with the same fields and picture, and writing is stable from then on.
#include "storage/SaveDiagramHelper.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QImage>

using namespace relmap;

namespace {

QString difference(const Diagram &a, const Diagram &b)
{
    const std::pair<const char *, bool> fields[] = {
        {"ID", a.ID == b.ID},
        {"Name", a.Name == b.Name},
        {"Detail", a.Detail == b.Detail},
        {"Link", a.Link == b.Link},
        {"Category", a.Category == b.Category},
        {"DiagramJson", a.DiagramJson == b.DiagramJson},
        {"UserId", a.UserId == b.UserId},
        {"UserName", a.UserName == b.UserName},
        {"Image", bool(a.Image) == bool(b.Image) &&
                      (!a.Image || a.Image->image().convertToFormat(QImage::Format_ARGB32) ==
                                       b.Image->image().convertToFormat(QImage::Format_ARGB32))},
    };
    for (const auto &[name, same] : fields)
        if (!same)
            return QString::fromLatin1(name);
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::EnsureApplication();
    QString error;
    const auto entry = SaveDiagramHelper::MakeDiagramFromJson(fuzz::Utf8(data, size), &error);
    if (!entry) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused record gives no reason"));
        return 0;
    }
    // A fixed time, so that the two writes can be compared.
    const QDateTime now(QDate(2020, 1, 2), QTime(3, 4, 5, 6));
    const QString written = SaveDiagramHelper::MakeJsonFromDiagram(*entry, now);
    const auto again = SaveDiagramHelper::MakeDiagramFromJson(written, &error);
    FUZZ_CHECK(again, QStringLiteral("the written record does not read: %1").arg(error));
    const QString differs = difference(*entry, *again);
    FUZZ_CHECK(differs.isEmpty(), QStringLiteral("the written record changes %1: %2").arg(differs, written.left(2000)));
    FUZZ_CHECK(SaveDiagramHelper::MakeJsonFromDiagram(*again, now) == written, QStringLiteral("writing is not stable"));
    return 0;
}
