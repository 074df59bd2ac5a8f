#pragma once

#include <QString>

#include <optional>

namespace relmap {

// The app's persistent data folder and the files it keeps there.
class DataFolder
{
public:
    // Opens dir (the per-user data location when empty), creating it when missing. On failure returns
    // none and sets error to a message that names the folder.
    static std::optional<DataFolder> Open(const QString &dir, QString *error = nullptr);
    // Where the app keeps its data when no folder is given: the same for every program of the app.
    static QString DefaultPath();

    // The folder the app uses for this run (class-wide, as the engine's persistent data path).
    static const DataFolder *Current();
    static void SetCurrent(const std::optional<DataFolder> &folder);

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    QString prefsFile() const;
    QString analyticsFile() const;
    // The picture handed to the share panel.
    QString sharedImageFile() const;
    // Created on first use.
    QString logsDir() const;

private:
    explicit DataFolder(const QString &path) : m_path(path) {}
    QString m_path;
};

} // namespace relmap
