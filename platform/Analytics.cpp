/*
 * Records each logged event in memory and, when a log file is set, also appends it there as one
 * line of compact JSON. SetLogFile affects later events only; events already recorded are not
 * written out.
 */
#include "Analytics.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace relmap {

namespace {

// Kept for tests and automation; bounded so a long run does not grow without end.
constexpr qsizetype kMaxRecorded = 10000;

QString g_logFile;
QList<Analytics::Event> g_recorded;

} // namespace

void Analytics::LogEvent(const QString &name, const QVariantMap &params)
{
    // At 10000 entries the oldest is dropped before the append, so event 10001 pushes out event 1
    // and the size stays at 10000. The log file is not trimmed.
    if (g_recorded.size() >= kMaxRecorded)
        g_recorded.removeFirst();
    g_recorded.append({name, params});
    if (g_logFile.isEmpty())
        return;

    QJsonObject line{{QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                     {QStringLiteral("event"), name},
                     {QStringLiteral("params"), QJsonObject::fromVariantMap(params)}};
    QFile file(g_logFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning("analytics: cannot write %s", qPrintable(g_logFile));
        return;
    }
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void Analytics::SetLogFile(const QString &fileName) { g_logFile = fileName; }

QList<Analytics::Event> Analytics::Recorded() { return g_recorded; }

void Analytics::ClearRecorded() { g_recorded.clear(); }

} // namespace relmap
