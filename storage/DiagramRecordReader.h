#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace relmap {

// The members of a stored diagram record that the app reads, as written by
// SaveDiagramHelper::MakeJsonFromDiagram.
struct DiagramRecordFields
{
    QString ID;
    // As stored: Base64 is ASCII, and the picture check decodes it from these bytes.
    QByteArray ImageBase64;
    QString Name;
    QString Detail;
    QString Link;
    int Category = 0;
    QString UserId;
    QString UserName;
    // Set only by a whole read.
    QString DiagramJson;
};

// Reads stored diagram records with simdjson's On-Demand parser, which finds where each value ends
// without building it: a summary read passes over the diagram text (most of a record) without
// decoding it. Both reads check the rest of the record as strictly as the engine's record reader
// (SaveDiagramHelper::MakeDiagramFromJson) and read the same values; the summary read only checks
// that the diagram text is a JSON text or null, the whole read also decodes it.
class DiagramRecordReader
{
public:
    // Bytes a buffer handed to Read must have readable beyond the record's end.
    static const size_t kPadding;

    // record: UTF-8 bytes followed by at least kPadding readable bytes. False with a message.
    static bool Read(std::string_view record, bool withText, DiagramRecordFields *out, QString *error);
    // The same for a record without padding (copies it).
    static bool Read(const QByteArray &record, bool withText, DiagramRecordFields *out, QString *error);
};

} // namespace relmap
