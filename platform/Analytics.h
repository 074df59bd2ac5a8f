#pragma once

#include <QString>
#include <QVariantMap>

namespace relmap {

// Analytics events, appended as JSON lines ({"time":..., "event":..., "params":{...}}) to
// "analytics.jsonl" in the data folder. Integer parameters stay integers.
class Analytics
{
public:
    static void LogEvent(const QString &name, const QVariantMap &params = {});
    // Where events go; empty keeps them in memory only (tests).
    static void SetLogFile(const QString &fileName);
    // The events logged in this run, oldest first, for tests and automation.
    struct Event
    {
        QString name;
        QVariantMap params;
    };
    static QList<Event> Recorded();
    static void ClearRecorded();
};

} // namespace relmap
