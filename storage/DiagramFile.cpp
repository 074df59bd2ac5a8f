/*
 * Turns the bytes of a file into a diagram entry after a row of checks: size, encoding, JSON, and
 * then the diagram text itself. The presence of "DiagramJson" selects between a stored record and
 * a bare diagram text, and both pass through CheckDiagramText before an entry is returned.
 */
#include "storage/DiagramFile.h"

#include "model/DiagramText.h"
#include "model/JsonHelper.h"
#include "storage/SaveDiagramHelper.h"

#include <QStringDecoder>

#include <nlohmann/json.hpp>

namespace relmap {

namespace {

// Lets Read report and return in one statement; callers may pass a null error.
std::optional<Diagram> Fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

bool DiagramFile::CheckDiagramText(const QString &text, QString *error)
{
    // A trial run: the records are converted as for real use and the results thrown away. The
    // first one that fails ends the check, with its message in error.
    MyDiagram diagram;
    if (!DiagramText::Read(text, &diagram, error))
        return false;
    Config config;
    if (!JsonHelper::ApplyConfig(diagram.Config, config, error))
        return false;
    for (const MyPerson &record : diagram.Persons) {
        Person person;
        if (!JsonHelper::ToPerson(record, person, error))
            return false;
    }
    for (const MyRelation &record : diagram.Relations) {
        Relation relation;
        if (!JsonHelper::ToRelation(record, relation, error))
            return false;
    }
    for (const MyGroup &record : diagram.Groups) {
        Group group;
        if (!JsonHelper::ToGroup(record, group, error))
            return false;
    }
    return true;
}

std::optional<Diagram> DiagramFile::Read(const QByteArray &bytes, QString *error)
{
    if (bytes.size() > kMaxBytes)
        return Fail(error, QStringLiteral("The file is larger than %1 MB.").arg(kMaxBytes / (1024 * 1024)));
    // Stateless makes a sequence cut off at the end of the file an error instead of leaving it
    // pending.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return Fail(error, QStringLiteral("The file is not UTF-8 text."));
    // With exceptions off, a syntax error gives a discarded value, which the next test catches.
    const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Fail(error, QStringLiteral("The file is not a JSON object."));

    QString problem;
    if (json.contains("DiagramJson")) {
        auto entry = SaveDiagramHelper::MakeDiagramFromJson(text, &problem);
        if (!entry)
            return Fail(error, problem);
        if (!CheckDiagramText(entry->DiagramJson, &problem))
            return Fail(error, QStringLiteral("Its diagram text cannot be read: %1").arg(problem));
        return entry;
    }
    if (!CheckDiagramText(text, &problem))
        return Fail(error, problem);
    MyDiagram content;
    // The result needs no test, since CheckDiagramText has just read the same text successfully.
    DiagramText::Read(text, &content, nullptr);
    Diagram entry;
    entry.Name = content.Config.Title;
    entry.DiagramJson = text;
    return entry;
}

} // namespace relmap
