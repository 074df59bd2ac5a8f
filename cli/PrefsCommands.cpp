/*
 * Implements the prefs command as a table of verbs. runPrefs looks the verb up, checks the
 * argument count and any extra check, and only then asks for the session, so a usage mistake is
 * reported without opening the stored data. The chosen entry then works on the session's
 * preference store. Verbs that change the store finish in save, so they report success only after
 * Save has succeeded.
 */
#include "cli/CliCommand.h"

#include <functional>
#include <map>

namespace relmap {

namespace {

// Must stay above kUsage, which is built from it: globals of one source file are initialised in
// the order they are written.
const QString kVerbs = QStringLiteral("get KEY | set KEY VALUE | set-int KEY N | delete KEY | list");
const QString kUsage = QStringLiteral("prefs ") + kVerbs;

// The store keeps each value's type but does not expose it; only an integer ignores the default.
bool isInt(const PrefsStore &store, const QString &key)
{
    // Asks twice with different defaults: a stored 7 gives 7 and 7, so it is an integer; a text
    // gives 0 and 1, so it is not.
    return store.GetInt(key, 0) == store.GetInt(key, 1);
}

QString describe(const PrefsStore &store, const QString &key)
{
    if (isInt(store, key))
        return QStringLiteral("int\t%1").arg(store.GetInt(key));
    return QStringLiteral("text\t%1 bytes").arg(store.GetString(key).toUtf8().size());
}

int save(CliContext &context, PrefsStore &store)
{
    if (!store.Save())
        return context.Fail(store.lastError());
    return ExitOk;
}

QString checkInteger(const QStringList &args)
{
    // args[1] exists because runPrefs tests the count before it calls the check. toInt clears ok
    // on text such as "12a" and on 2147483648, one past the largest int.
    bool ok = false;
    args[1].toInt(&ok);
    return ok ? QString() : QStringLiteral("\"%1\" is not a 32-bit integer").arg(args[1]);
}

struct Verb
{
    // Exact count of arguments after the verb; run and check index args without testing its size,
    // relying on this.
    qsizetype arguments;
    std::function<int(CliContext &, PrefsStore &, const QStringList &)> run;
    // A usage problem in the arguments, checked before the store is opened; empty when none.
    QString (*check)(const QStringList &) = nullptr;
};

const std::map<QString, Verb> &verbs()
{
    static const std::map<QString, Verb> table{
        {QStringLiteral("get"),
         {1,
          [](CliContext &context, PrefsStore &store, const QStringList &args) {
              // Tested first so that a missing key becomes a failure instead of printing as an
              // empty or default value.
              if (!store.HasKey(args[0]))
                  return context.Fail(QStringLiteral("no preference \"%1\"").arg(args[0]));
              context.out() << (isInt(store, args[0]) ? QString::number(store.GetInt(args[0]))
                                                      : store.GetString(args[0]))
                            << Qt::endl;
              // The cast keeps both returns of the lambda at type int, which its deduced return
              // type requires.
              return int(ExitOk);
          }}},
        {QStringLiteral("set"),
         {2,
          [](CliContext &context, PrefsStore &store, const QStringList &args) {
              if (!store.SetString(args[0], args[1]))
                  return context.Fail(store.lastError());
              return save(context, store);
          }}},
        {QStringLiteral("set-int"),
         {2,
          [](CliContext &context, PrefsStore &store, const QStringList &args) {
              // toInt needs no test of its own here: checkInteger has already turned away anything
              // that does not fit.
              if (!store.SetInt(args[0], args[1].toInt()))
                  return context.Fail(store.lastError());
              return save(context, store);
          },
          checkInteger}},
        {QStringLiteral("delete"),
         {1,
          [](CliContext &context, PrefsStore &store, const QStringList &args) {
              if (!store.HasKey(args[0]))
                  return context.Fail(QStringLiteral("no preference \"%1\"").arg(args[0]));
              if (!store.DeleteKey(args[0]))
                  return context.Fail(store.lastError());
              return save(context, store);
          }}},
        {QStringLiteral("list"),
         {0,
          [](CliContext &context, PrefsStore &store, const QStringList &) {
              for (const QString &key : store.Keys())
                  context.out() << key << '\t' << describe(store, key) << Qt::endl;
              return int(ExitOk);
          }}},
    };
    return table;
}

int runPrefs(CliContext &context, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return context.Usage(QStringLiteral("prefs needs a verb"), kUsage);
    const auto verb = verbs().find(arguments[0]);
    if (verb == verbs().end())
        return context.Usage(QStringLiteral("unknown prefs verb \"%1\"").arg(arguments[0]), kUsage);
    const QStringList rest = arguments.mid(1);
    // For "prefs set a b" rest holds a and b, which matches the 2 of set; one argument more or
    // less is a usage error.
    if (rest.size() != verb->second.arguments)
        return context.Usage(
            QStringLiteral("prefs %1 takes %2 argument(s)").arg(verb->first).arg(verb->second.arguments),
            kUsage);
    if (verb->second.check) {
        if (const QString problem = verb->second.check(rest); !problem.isEmpty())
            return context.Usage(problem, kUsage);
    }
    PlatformSession *session = context.session();
    if (!session)
        return context.exitCode();
    return verb->second.run(context, session->prefs(), rest);
}

} // namespace

std::vector<CliCommand> PrefsCommands()
{
    return {
        {QStringLiteral("prefs"), kVerbs, QStringLiteral("inspect and edit the preference store"), runPrefs}};
}

} // namespace relmap
