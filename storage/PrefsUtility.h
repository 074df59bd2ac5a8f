#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace relmap {

// Lists of texts kept in one preference value (MS-NRBF bytes in Base64), and the conversion of the
// older single-key layout. Works on PrefsStore::Instance().
class PrefsUtility
{
public:
    // Stores the list under key and commits, with everything else pending in the store.
    static bool SaveList(const QString &key, const QStringList &list, QString *error = nullptr);
    // The list under key; an empty list when the key is absent; none (with error) when the value is
    // not a list of texts.
    static std::optional<QStringList> LoadList(const QString &key, QString *error = nullptr);

    static QString Serialize(const QStringList &list);
    static std::optional<QStringList> Deserialize(const QString &text, QString *error = nullptr);

    // Commits the store's pending writes.
    static bool Save(QString *error = nullptr);

    // Moves the records of "Diagrams" into the per-record layout and deletes "Diagrams", in one
    // commit. A record that cannot be read stops it and leaves "Diagrams" as it is.
    static bool ConvertDiagramsToNewList(QString *error = nullptr);
};

} // namespace relmap
