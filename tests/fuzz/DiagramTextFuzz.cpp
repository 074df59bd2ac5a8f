// The diagram text reader. A text that reads must write back to a text that reads to the same
// records, and writing is stable from then on (the single-precision values survive exactly). The
// read through nlohmann's tree must agree with it on every text: verdict, message and records.
#include "model/DiagramText.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace relmap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::Utf8(data, size);
    MyDiagram diagram;
    QString error;
    const bool read = DiagramText::Read(text, &diagram, &error);
    MyDiagram tree;
    QString treeError;
    FUZZ_CHECK(DiagramText::ReadWithTree(text, &tree, &treeError) == read && treeError == error &&
                   (!read || DiagramText::Write(tree) == DiagramText::Write(diagram)),
               QStringLiteral("the two readers differ: %1 / %2").arg(error, treeError));
    if (!read) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused text gives no reason"));
        return 0;
    }
    const QString written = DiagramText::Write(diagram);
    MyDiagram again;
    FUZZ_CHECK(DiagramText::Read(written, &again, &error),
               QStringLiteral("the written text does not read: %1").arg(error));
    FUZZ_CHECK(again == diagram,
               QStringLiteral("the written text reads to other records: %1").arg(written.left(2000)));
    FUZZ_CHECK(DiagramText::Write(again) == written,
               QStringLiteral("writing is not stable: %1").arg(written.left(2000)));
    return 0;
}
