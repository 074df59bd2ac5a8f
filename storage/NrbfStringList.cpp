/*
 * Writes a QStringList as the records of a .NET list of strings and leaves reading to
 * ReadNrbfStringList. Write sends everything through a Writer, which appends to one byte array in
 * stream order. Counts and ids written early must agree with what follows: the class record refers
 * to the array by id 2.
 */
#include "storage/NrbfStringList.h"

#include "storage/NrbfListReader.h"
#include "storage/NrbfRecordType.h"

namespace relmap {

namespace {

using namespace Nrbf;

class Writer
{
public:
    void u8(std::uint8_t value) { m_bytes.append(char(value)); }
    void i32(std::int32_t value)
    {
        // Low byte first, so 258 becomes 02 01 00 00. Shifting an unsigned copy makes -1 come out
        // as four ff bytes.
        const auto u = std::uint32_t(value);
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((u >> (8 * i)) & 0xff));
    }
    void lengthPrefixedString(const QByteArray &utf8)
    {
        auto length = std::uint32_t(utf8.size());
        // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes ac
        // 02. The do loop gives an empty text its single 0 byte.
        do {
            std::uint8_t byte = length & 0x7f;
            length >>= 7;
            if (length)
                byte |= 0x80;
            u8(byte);
        } while (length);
        m_bytes.append(utf8);
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

// What List<T>.Add grows its array to.
int CapacityFor(int count)
{
    if (count == 0)
        return 0;
    int capacity = 4;
    while (capacity < count)
        capacity *= 2;
    return capacity;
}

} // namespace

QByteArray NrbfStringList::Write(const QStringList &list)
{
    const int count = int(list.size());
    const int capacity = CapacityFor(count);
    Writer out;
    out.u8(SerializedStreamHeader);
    out.i32(1);  // root object
    out.i32(-1); // header id
    out.i32(1);
    out.i32(0);

    out.u8(SystemClassWithMembersAndTypes);
    out.i32(1);
    out.lengthPrefixedString(kStringListClass);
    out.i32(3);
    out.lengthPrefixedString("_items");
    out.lengthPrefixedString("_size");
    out.lengthPrefixedString("_version");
    out.u8(StringArray);
    out.u8(Primitive);
    out.u8(Primitive);
    out.u8(Int32);
    out.u8(Int32);
    out.u8(MemberReference);
    out.i32(2);
    out.i32(count);
    out.i32(count);

    out.u8(ArraySingleString);
    out.i32(2);
    out.i32(capacity);
    // Runs of empty entries are written as one record, as BinaryFormatter does; spare capacity is
    // such a run at the end.
    int nullRun = 0;
    auto flushNulls = [&] {
        if (nullRun == 1) {
            out.u8(ObjectNull);
        } else if (nullRun > 1 && nullRun < 256) {
            out.u8(ObjectNullMultiple256);
            out.u8(std::uint8_t(nullRun));
        } else if (nullRun >= 256) {
            out.u8(ObjectNullMultiple);
            out.i32(nullRun);
        }
        nullRun = 0;
    };
    // Ids 1 and 2 belong to the list and its array.
    std::int32_t nextId = 3;
    for (const QString &text : list) {
        // Only a null QString counts as a null entry; an empty text gets its own record.
        if (text.isNull()) {
            ++nullRun;
            continue;
        }
        flushNulls();
        out.u8(BinaryObjectString);
        out.i32(nextId++);
        out.lengthPrefixedString(text.toUtf8());
    }
    // Nulls at the end merge with the spare capacity: one text and one null have capacity 4, so a
    // single run of 3 is written.
    nullRun += capacity - count;
    flushNulls();
    out.u8(MessageEnd);
    return out.take();
}

std::optional<QStringList> NrbfStringList::Read(const QByteArray &bytes, QString *error)
{
    return ReadNrbfStringList(bytes, error);
}

} // namespace relmap
