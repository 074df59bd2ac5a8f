/*
 * Logs two events to a temporary file and checks both the JSON lines written there and the list
 * kept in memory. The log path and that list are static state, so the test sets them up before
 * logging and replaces the path afterwards.
 */
#include "platform/Analytics.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relmap;

TEST(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTypedParams)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("analytics.jsonl");
    Analytics::SetLogFile(log);
    Analytics::ClearRecorded();
    Analytics::LogEvent("list_view", {{"count", 3}});
    // The value holds a line break and quotes, which must be escaped: a raw break would split the
    // event into two lines. The dotted key stays one flat key.
    Analytics::LogEvent("error_event", {{"SaveDiagramHelper.SaveDiagram", QStringLiteral("ディスク\n\"full\"")}});
    Analytics::SetLogFile({});

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first["event"].toString(), QString("list_view"));
    // The count must be stored as a JSON number, not as the text "3".
    EXPECT_TRUE(first["params"].toObject()["count"].isDouble());
    EXPECT_EQ(first["params"].toObject()["count"].toInt(), 3);
    const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
    EXPECT_EQ(second["params"].toObject()["SaveDiagramHelper.SaveDiagram"].toString(),
              QStringLiteral("ディスク\n\"full\""));
    ASSERT_EQ(Analytics::Recorded().size(), 2);
    EXPECT_EQ(Analytics::Recorded()[1].name, QString("error_event"));
}
