// The GEDCOM reader and import. What imports must export and import again to the same persons,
// links, relations and places, and exporting is stable from then on.
#include "interchange/GedcomExport.h"
#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/interchange/FamilyShape.h"

#include <QSet>

using namespace relmap;
using namespace relmap::gedcom;
using relmap::testing::FamilyShape;

namespace {

// Reading and importing share one error text and one empty result, so a caller cannot tell which
// step refused the bytes.
std::optional<ImportResult> import(const QByteArray &bytes, QString *error)
{
    const auto document = GedcomReader::Read(bytes, error);
    if (!document)
        return std::nullopt;
    return ImportDocument(*document, ImportOptions{}, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const auto first = import(fuzz::Bytes(data, size), &error);
    // A refusal is a normal outcome for mutated input; only one without a reason is a finding.
    if (!first) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused file gives no reason"));
        return 0;
    }
    // All identifiers are gathered before any link is checked, since a link may name a person who
    // comes later in the list.
    QSet<QString> ids;
    for (const MyPerson &p : first->diagram.Persons)
        ids.insert(p.ID);
    for (const MyPerson &p : first->diagram.Persons)
        for (const QString &link : {p.FatherID, p.MotherID, p.SpouseID})
            FUZZ_CHECK(link.isEmpty() || (ids.contains(link) && link != p.ID),
                       QStringLiteral("a link names no other person: %1").arg(link));

    // Both exports get the same two fixed texts, so a difference between them can come from the
    // diagrams alone.
    const ExportResult exported = WriteGedcom(first->diagram, QStringLiteral("t"), QStringLiteral("m"));
    const auto second = import(exported.text, &error);
    FUZZ_CHECK(second.has_value(), QStringLiteral("the exported file does not import: %1").arg(error));
    FUZZ_CHECK(second->skipped.isEmpty(),
               QStringLiteral("the exported file has faults: %1").arg(second->skipped.join(QLatin1Char('\n'))));
    FUZZ_CHECK(FamilyShape::Of(first->diagram) == FamilyShape::Of(second->diagram),
               QStringLiteral("the round trip changed the tree: %1").arg(QString::fromUtf8(exported.text.left(3000))));
    // The second export is compared with the first, not with the input, which may write the same
    // family in another way.
    FUZZ_CHECK(WriteGedcom(second->diagram, QStringLiteral("t"), QStringLiteral("m")).text == exported.text,
               QStringLiteral("exporting is not stable"));
    return 0;
}
