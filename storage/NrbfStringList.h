#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace relmap {

// A list of texts in the binary form .NET's BinaryFormatter gives a List<string> (MS-NRBF): stream
// header, the system class record of the list with its members _items, _size and _version, the
// string array record, message end. Values written by the app's earlier versions read back, and what
// we write reads in any MS-NRBF reader as the same List<string>.
class NrbfStringList
{
public:
    // Refuses arrays beyond this many entries: no id list comes near it, and a hostile count must
    // not size an allocation.
    static constexpr int kMaxItems = 1 << 22;

    // The bytes BinaryFormatter writes for a list built by adding the texts one by one (array
    // capacity 4, 8, 16, ..., version = number of additions).
    static QByteArray Write(const QStringList &list);
    // Reads a list from the start of bytes; whatever follows the message end is ignored. Every read
    // is bounds-checked; on damage returns none and sets error. A null entry reads as a null text.
    static std::optional<QStringList> Read(const QByteArray &bytes, QString *error = nullptr);
};

} // namespace relmap
