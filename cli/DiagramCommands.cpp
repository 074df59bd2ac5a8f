/*
 * Runs the commands that list, show, change, import and export stored diagrams. DiagramCommands
 * pairs each handler with its help text, and Checked counts the arguments before a handler starts,
 * so handlers index args without testing its size. Each handler first calls Load, which opens the
 * session and fills the shared list ListCommon::_Diagrams, where entries are then looked up by id.
 * Commands that change the store clear the recorded analytics events just before writing, because
 * LoadProblem builds its message from what was recorded since. Results go to the output stream,
 * warnings and failures to the error stream.
 */
#include "cli/CliCommand.h"
#include "interchange/DiagramImport.h"
#include "interchange/GedcomExport.h"
#include "interchange/TreeArrange.h"
#include "model/DiagramText.h"
#include "platform/Analytics.h"
#include "storage/ListCommon.h"
#include "storage/PrefsUtility.h"
#include "storage/SaveDiagramHelper.h"
#include "storage/StoreKeys.h"

#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// Why the load of the store was not clean, in one line: the first message and how many more.
QString LoadProblem()
{
    // Reads every parameter value of the recorded "error_event" events, so it serves failed saves
    // as well as loads. Callers clear the record before the operation, or older messages would be
    // reported as its cause. Three messages a, b and c give "a (and 2 more)".
    QStringList messages;
    for (const Analytics::Event &event : Analytics::Recorded())
        if (event.name == QLatin1String("error_event"))
            for (auto it = event.params.cbegin(); it != event.params.cend(); ++it)
                messages << it.value().toString();
    if (messages.isEmpty())
        return QStringLiteral("the diagrams could not be read");
    QString line = messages.first();
    if (messages.size() > 1)
        line += QStringLiteral(" (and %1 more)").arg(messages.size() - 1);
    return line;
}

// Starts the session and loads the diagrams as the list screen does, the older layout's conversion
// included. A damaged record does not stop a command about another one: it is reported as a warning.
bool Load(CliContext &context, bool *clean = nullptr)
{
    // False means only that no session started; the caller then returns context.exitCode(), which
    // the session attempt has set.
    if (!context.session())
        return false;
    Analytics::ClearRecorded();
    const bool ok = ListCommon::LoadDiagrams();
    // A caller that passes clean takes over the reporting, and no warning is printed here. Either
    // way the result is true, even when some records were damaged.
    if (clean)
        *clean = ok;
    else if (!ok)
        context.err() << "relmap-cli: warning: " << LoadProblem() << Qt::endl;
    return true;
}

int ListDiagrams(CliContext &context, const QStringList &)
{
    bool clean = true;
    if (!Load(context, &clean))
        return context.exitCode();
    for (const DiagramPtr &d : *ListCommon::_Diagrams) {
        // Each text is read from the store on its own and let go, as the list holds none of them.
        const StoredText text = d->DiagramJson;
        // An unreadable text costs its own line only. The remaining diagrams are still listed, and
        // the command fails at the end.
        if (!text.Load()) {
            clean = false;
            continue;
        }
        // The size counts UTF-8 bytes, not QString characters: a lone "é" counts 2.
        context.out() << d->ID << '\t' << d->Name << '\t' << CategoryName(d->Category) << '\t'
                      << text.toUtf8().size() << Qt::endl;
    }
    return clean ? int(ExitOk) : context.Fail(LoadProblem());
}

// The loaded entry, or none after saying why there is none.
DiagramPtr LoadedEntry(CliContext &context, const QString &id)
{
    DiagramPtr entry = ListCommon::FindDiagram(id);
    // Tells a record that exists but could not be loaded from an id that is not known. The message
    // is printed here, so callers just return ExitFailure.
    if (!entry)
        context.Fail(SaveDiagramHelper::UnreadableIds().contains(id)
                         ? QStringLiteral("the record of diagram \"%1\" cannot be read").arg(id)
                         : QStringLiteral("no diagram \"%1\"").arg(id));
    return entry;
}

// The entry with id whose diagram text reads, as the editor opens it.
DiagramPtr Readable(CliContext &context, const QString &id)
{
    const DiagramPtr d = LoadedEntry(context, id);
    if (!d)
        return nullptr;
    // Loads the text within the list's own entry, so a damaged one is reported before a handler
    // uses it.
    if (QString error; !d->DiagramJson.Load(&error)) {
        context.Fail(QStringLiteral("the record of diagram \"%1\" cannot be read: %2").arg(id, error));
        return nullptr;
    }
    return d;
}

// The stored record of an entry that loaded; its diagram text parsed in place when it reads.
std::optional<QString> StoredRecord(CliContext &context, const QString &id)
{
    if (!Readable(context, id))
        return std::nullopt;
    // Returns the string as the store holds it, not one rebuilt from the loaded entry.
    return context.session()->prefs().GetString(StoreKeys::RecordKey(id));
}

int ShowDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    const auto record = StoredRecord(context, args[0]);
    if (!record)
        return ExitFailure;
    // With exceptions turned off, bad input gives a discarded value to test for. The ordered JSON
    // type keeps the keys in their stored order.
    Json json = Json::parse(record->toStdString(), nullptr, false);
    if (json.is_discarded())
        return context.Fail(QStringLiteral("the record of diagram \"%1\" is not JSON").arg(args[0]));
    // The diagram text is JSON inside a JSON string. Parsing it in place turns "{\"Persons\":[]}"
    // into a nested object that prints indented; a text that does not parse stays the string it
    // was.
    if (auto it = json.find("DiagramJson"); it != json.end() && it->is_string()) {
        Json text = Json::parse(it->get<std::string>(), nullptr, false);
        if (!text.is_discarded())
            *it = std::move(text);
    }
    // The replace handler substitutes invalid UTF-8, where the default would throw.
    context.out() << QString::fromStdString(json.dump(2, ' ', false, Json::error_handler_t::replace))
                  << Qt::endl;
    return ExitOk;
}

int ExportDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    const auto record = StoredRecord(context, args[0]);
    if (!record)
        return ExitFailure;
    // All or nothing: a half-written file never replaces a good one.
    QSaveFile file(args[1]);
    if (!file.open(QIODevice::WriteOnly))
        return context.Fail(QStringLiteral("cannot write \"%1\": %2").arg(args[1], file.errorString()));
    file.write(record->toUtf8());
    file.write("\n");
    // QSaveFile remembers a failed write and makes commit() return false, so this one test covers
    // both writes above.
    if (!file.commit())
        return context.Fail(QStringLiteral("cannot write \"%1\": %2").arg(args[1], file.errorString()));
    return ExitOk;
}

int ImportDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    QString error;
    auto imported = DiagramImport::ReadFile(args[0], gedcom::MemoLabels::Localized(), &error);
    if (!imported)
        return context.Fail(error);
    // Drops the events of the load and of reading the file, so that a failure below reports only
    // the adding.
    Analytics::ClearRecorded();
    const auto id = DiagramImport::AddToList(std::move(imported->entry));
    if (!id)
        return context.Fail(LoadProblem());
    // Only the entry was moved from, so the skipped lines are still valid. Skipped parts do not
    // fail the command: they go to the error stream, and the output carries nothing but the new
    // id.
    for (const QString &line : imported->skipped)
        context.err() << "relmap-cli: skipped: " << line << Qt::endl;
    if (!imported->skipped.isEmpty())
        context.err() << "relmap-cli: " << imported->skipped.size() << " record(s), link(s) or picture(s) skipped"
                      << Qt::endl;
    context.out() << *id << Qt::endl;
    return ExitOk;
}

int ExportGedcom(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    // Takes the entry without loading its text first, unlike the show, export and copy commands.
    const DiagramPtr entry = LoadedEntry(context, args[0]);
    if (!entry)
        return ExitFailure;
    QStringList skipped;
    QString error;
    if (!gedcom::ExportFile(*entry, args[1], &skipped, &error))
        return context.Fail(error);
    for (const QString &line : skipped)
        context.err() << "relmap-cli: not written: " << line << Qt::endl;
    return ExitOk;
}

// Lays a stored diagram out as the editor's Arrange will: a family tree by generations, a
// correlation diagram by its relations; saved as the editor saves.
int ArrangeDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    const DiagramPtr entry = LoadedEntry(context, args[0]);
    if (!entry)
        return ExitFailure;
    MyDiagram diagram;
    QString error;
    if (!DiagramText::Read(entry->DiagramJson, &diagram, &error))
        return context.Fail(QStringLiteral("the diagram text of \"%1\" cannot be read: %2").arg(args[0], error));
    // Any mode other than FamilyTree is arranged as a correlation diagram.
    if (diagram.Config.Mode == DiagramMode::FamilyTree)
        ArrangeFamilyTree(diagram);
    else
        ArrangeCorrelationDiagram(diagram);
    // The entry is shared with the list, so the save below sees the new text without a further
    // step.
    entry->DiagramJson = DiagramText::Write(diagram);
    Analytics::ClearRecorded();
    if (!SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, entry->ID))
        return context.Fail(LoadProblem());
    return ExitOk;
}

int CopyDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    const DiagramPtr source = Readable(context, args[0]);
    if (!source)
        return ExitFailure;
    auto copy = std::make_shared<Diagram>(source->UserCopy());
    // The copy joins the list before the save, which is given the whole list and the id to write.
    ListCommon::_Diagrams->push_back(copy);
    Analytics::ClearRecorded();
    // As the list screen copies: the new record and the id list.
    if (!SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, copy->ID))
        return context.Fail(LoadProblem());
    context.out() << copy->ID << Qt::endl;
    return ExitOk;
}

int DeleteDiagram(CliContext &context, const QStringList &args)
{
    if (!Load(context))
        return context.exitCode();
    const DiagramPtr target = LoadedEntry(context, args[0]);
    if (!target)
        return ExitFailure;
    // Compares pointers, so exactly this entry leaves the list. target still holds a reference,
    // which keeps target->ID valid for the call below.
    std::erase(*ListCommon::_Diagrams, target);
    Analytics::ClearRecorded();
    // As the list screen deletes: its record goes and the id list is written.
    if (!SaveDiagramHelper::DeleteDiagram(*ListCommon::_Diagrams, target->ID))
        return context.Fail(LoadProblem());
    return ExitOk;
}

int ShowIds(CliContext &context, const QStringList &)
{
    if (!Load(context))
        return context.exitCode();
    QString error;
    // Reads the stored list itself rather than the loaded entries, and does so after Load, whose
    // conversion of an older layout has then run.
    const auto ids = PrefsUtility::LoadList(StoreKeys::kIdList, &error);
    if (!ids)
        return context.Fail(error);
    for (const QString &id : *ids)
        context.out() << id << Qt::endl;
    return ExitOk;
}

// Plain character pointers let the entries below be constexpr objects, which the templates take by
// reference as arguments.
struct Command
{
    const char *name;
    const char *arguments;
    const char *summary;
};

// The arguments text is both help and rule: Checked counts its words, so a placeholder must not
// contain a space.
constexpr Command kList{"list", "", "one line per diagram: id, name, category, bytes of its text"};
constexpr Command kShow{"show", "ID", "the stored record and its diagram text, pretty-printed"};
constexpr Command kExport{"export", "ID FILE",
                          "write the stored record (with its diagram text) to a JSON file"};
constexpr Command kImport{"import", "FILE",
                          "add a diagram from an exported record, a bare diagram text or a GEDCOM file; prints its id"};
constexpr Command kExportGedcom{"export-gedcom", "ID FILE",
                                "write a diagram as a GEDCOM family tree, its pictures in FILE's base name + _media"};
constexpr Command kArrange{"arrange", "ID",
                           "lay a diagram out: a family tree by generations, a correlation diagram by its relations"};
constexpr Command kCopy{"copy", "ID", "append a copy of the diagram, as the list screen does; prints its id"};
constexpr Command kDelete{"delete", "ID", "delete the diagram, as the list screen does"};
constexpr Command kIds{"ids", "", "the stored id list, one per line"};

// Checks the number of arguments (one per word of the command's argument text) before running.
template <const Command &C, int (*Run)(CliContext &, const QStringList &)>
int Checked(CliContext &context, const QStringList &args)
{
    // Each command gets its own instance, because CliCommand::run is a plain function pointer and
    // cannot carry captured data. "ID FILE" has one space, so 2 arguments are wanted; an empty
    // text wants 0.
    const QString arguments = QLatin1String(C.arguments);
    const qsizetype wanted = arguments.isEmpty() ? 0 : arguments.count(QLatin1Char(' ')) + 1;
    // The count must match exactly. Testing it before Run means a usage error never starts a
    // session.
    if (args.size() != wanted)
        return context.Usage(QStringLiteral("%1 takes %2 argument(s)").arg(QLatin1String(C.name)).arg(wanted),
                             QStringLiteral("%1 %2").arg(QLatin1String(C.name), arguments).trimmed());
    return Run(context, args);
}

template <const Command &C, int (*Run)(CliContext &, const QStringList &)> CliCommand Make()
{
    return {QLatin1String(C.name), QLatin1String(C.arguments), QLatin1String(C.summary), Checked<C, Run>};
}

} // namespace

std::vector<CliCommand> DiagramCommands()
{
    // The only place where a description meets its handler; a new command needs an entry here to
    // be reachable.
    return {Make<kList, ListDiagrams>(), Make<kShow, ShowDiagram>(), Make<kExport, ExportDiagram>(),
            Make<kImport, ImportDiagram>(), Make<kExportGedcom, ExportGedcom>(),
            Make<kArrange, ArrangeDiagram>(), Make<kCopy, CopyDiagram>(), Make<kDelete, DeleteDiagram>(),
            Make<kIds, ShowIds>()};
}

} // namespace relmap
