/*
 * Finds, creates and checks the folder that holds the app's data, and builds the paths of the
 * files in it. Callers get a new DataFolder through Open, which has found the folder writable at
 * that moment. SetCurrent keeps a copy for the whole process, and Current hands it out by pointer.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace relmap {

namespace {
std::optional<DataFolder> g_current;
}

std::optional<DataFolder> DataFolder::Open(const QString &dir, QString *error)
{
    // Made absolute once, so a later change of the working directory does not move a folder given
    // as a relative path.
    const QString path = QDir::cleanPath(QDir(dir.isEmpty() ? DefaultPath() : dir).absolutePath());
    const QFileInfo info(path);
    // The tests stop at the first problem; mkpath also succeeds for a folder that exists. The last
    // test uses a new QFileInfo because info may still hold what it read before the folder was
    // made.
    QString problem;
    if (info.exists() && !info.isDir())
        problem = QStringLiteral("The data folder %1 is not a folder.").arg(path);
    else if (!QDir().mkpath(path))
        problem = QStringLiteral("Cannot create the data folder %1.").arg(path);
    else if (!QFileInfo(path).isWritable())
        problem = QStringLiteral("The data folder %1 is not writable.").arg(path);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    return DataFolder(path);
}

QString DataFolder::DefaultPath()
{
    // AppDataLocation follows the application name, and relmap-cli must find the app's own folder.
    const QString programName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("relmap"));
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Put back because the name is process-wide and also appears in the command line's messages.
    QCoreApplication::setApplicationName(programName);
    return path;
}

const DataFolder *DataFolder::Current()
{
    // Points into g_current, so the pointer must not be kept across a SetCurrent that clears it.
    return g_current ? &*g_current : nullptr;
}

void DataFolder::SetCurrent(const std::optional<DataFolder> &folder)
{
    g_current = folder;
}

QString DataFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString DataFolder::prefsFile() const
{
    return filePath(QStringLiteral("prefs.sqlite"));
}

QString DataFolder::analyticsFile() const
{
    return filePath(QStringLiteral("analytics.jsonl"));
}

QString DataFolder::sharedImageFile() const
{
    return filePath(QStringLiteral("image.png"));
}

QString DataFolder::logsDir() const
{
    const QString dir = filePath(QStringLiteral("logs"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace relmap
