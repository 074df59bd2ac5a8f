/*
 * Decodes a stream holding one serialized list of strings into a QStringList. ReadNrbfStringList
 * makes a Reader for each call, whose read takes the header, then the list's class record, then
 * further records up to the message end. The string array may stand inside the class record or
 * follow it; either way readEntries fills m_items, and read finally compares the array with the
 * list's size. Failures are recorded in the ByteReader, and the steps test in.ok() before they
 * rely on a value they have read.
 */
#include "storage/NrbfListReader.h"

#include "storage/ByteReader.h"
#include "storage/NrbfRecordType.h"
#include "storage/NrbfStringList.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace relmap {

namespace {

using namespace Nrbf;

// What the class record says about the list. _items and _size may come in either order, so an
// array read in place may arrive before the size is known.
struct ListMembers
{
    // The array's object id, or an array read in place.
    std::int32_t itemsRef = 0;
    // The list has no array at all, which read accepts only with a size of 0.
    bool itemsNull = false;
    bool hasItems = false;
    bool hasSize = false;
    std::int32_t size = 0;
};

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : in(bytes) {}

    // Can run only once per Reader, as it uses up the stream and moves the items out.
    std::optional<QStringList> read()
    {
        readHeader();
        if (!in.ok())
            return std::nullopt;
        readListClass();
        while (in.ok() && !m_ended) {
            const std::uint8_t type = in.u8();
            switch (type) {
            case ArraySingleString:
                readArraySingleString();
                break;
            case BinaryArray:
                readBinaryArray();
                break;
            case MessageEnd:
                m_ended = true;
                break;
            default:
                // A failed read can land here as well; the test keeps its own error from being
                // replaced by a message about the type.
                if (in.ok())
                    in.fail(QStringLiteral("Unexpected record type %1").arg(type));
            }
        }
        if (!in.ok())
            return std::nullopt;
        if (m_members.itemsNull)
            return m_members.size == 0 ? std::optional<QStringList>(QStringList{})
                                       : fail("The list has no array");
        if (!m_haveArray)
            return fail("The list's array is missing");
        // A smaller size is normal, since the array has spare capacity: size 3 fits length 4, size
        // 5 does not.
        if (m_members.size > m_arrayLength)
            return fail("The list counts more items than its array holds");
        // An array read before the list's size is known was kept whole.
        if (m_items.size() > m_members.size)
            m_items.resize(m_members.size);
        // At this point m_items has exactly _size entries, null ones included, because every slot
        // of the array was read.
        return std::move(m_items);
    }

    QString error() const { return in.error(); }

private:
    // Lets read record an error and return the empty result in one statement.
    std::optional<QStringList> fail(const char *message)
    {
        in.fail(QString::fromLatin1(message));
        return std::nullopt;
    }

    // The header takes 17 bytes: the type byte and four 32-bit integers. The two ids are consumed
    // but not checked; only format version 1.0 is accepted.
    void readHeader()
    {
        if (in.u8() != SerializedStreamHeader && in.ok())
            return in.fail(QStringLiteral("The value does not start with a stream header"));
        in.i32(); // root id
        in.i32(); // header id
        const std::int32_t major = in.i32();
        const std::int32_t minor = in.i32();
        if (in.ok() && (major != 1 || minor != 0))
            in.fail(QStringLiteral("Unknown format version %1.%2").arg(major).arg(minor));
    }

    // The record stores its parts in columns: all member names, then all type bytes, then the
    // extra data some types need, then the values. Each column must be read to its end before the
    // next, hence the separate loops.
    void readListClass()
    {
        if (in.u8() != SystemClassWithMembersAndTypes && in.ok())
            return in.fail(QStringLiteral("The value does not hold a list of texts"));
        in.i32(); // object id
        const QString className = in.lengthPrefixedString();
        // The name comes from the stream, so the message shows at most 120 characters of it.
        if (in.ok() && !className.startsWith(QLatin1String(kStringListClassPrefix)))
            return in.fail(
                QStringLiteral("The value holds a %1, not a list of texts").arg(className.left(120)));
        const std::int32_t memberCount = in.i32();
        // List<string> has three members; allow a few more in case a runtime adds one.
        if (in.ok() && (memberCount < 0 || memberCount > 16))
            return in.fail(QStringLiteral("Implausible member count %1").arg(memberCount));
        QStringList names;
        for (int i = 0; i < memberCount && in.ok(); ++i)
            names.append(in.lengthPrefixedString());
        std::vector<std::uint8_t> types;
        for (int i = 0; i < memberCount && in.ok(); ++i)
            types.push_back(in.u8());
        // Has one slot for each member, 0 where no primitive type applies, so that the same index
        // fits names, types and primitives.
        std::vector<std::uint8_t> primitives(types.size(), 0);
        // The extra data must be consumed even where it is not used, or the values after it would
        // be read from the wrong place. For the usual _items, _size and _version that is nothing,
        // one byte and one byte.
        for (size_t i = 0; i < types.size() && in.ok(); ++i) {
            switch (types[i]) {
            case Primitive:
            case PrimitiveArray:
                primitives[i] = in.u8();
                break;
            case SystemClass:
                in.lengthPrefixedString();
                break;
            case Class:
                in.lengthPrefixedString();
                in.i32();
                break;
            case String:
            case Object:
            case ObjectArray:
            case StringArray:
                break;
            default:
                in.fail(QStringLiteral("Unknown member type %1").arg(types[i]));
            }
        }
        // If a column was cut short, in.ok() is already false, so names is not indexed past its
        // end.
        for (size_t i = 0; i < types.size() && in.ok(); ++i)
            readMember(names[int(i)], types[i], primitives[i]);
        // Other Int32 members, such as _version, may be missing.
        if (in.ok() && (!m_members.hasItems || !m_members.hasSize))
            in.fail(QStringLiteral("The list lacks its _items or _size member"));
        if (in.ok() && m_members.size < 0)
            in.fail(QStringLiteral("Negative list size %1").arg(m_members.size));
    }

    void readMember(const QString &name, std::uint8_t type, std::uint8_t primitive)
    {
        if (type == Primitive) {
            if (primitive != Int32)
                return in.fail(QStringLiteral("Member %1 has an unsupported primitive type %2")
                                   .arg(name)
                                   .arg(primitive));
            // Consumed whatever the name is, so that the next member starts at the right byte;
            // only _size is kept.
            const std::int32_t value = in.i32();
            if (name == QLatin1String("_size")) {
                m_members.size = value;
                m_members.hasSize = true;
            }
            return;
        }
        // _items is the only member allowed a type other than a primitive, since the values of
        // others could not be skipped here.
        if (name != QLatin1String("_items") || (type != StringArray && type != Object))
            return in.fail(QStringLiteral("Unexpected member %1").arg(name));
        m_members.hasItems = true;
        const std::uint8_t record = in.u8();
        switch (record) {
        // The array follows later as a record of its own, and readEntries checks that its id is
        // this one.
        case MemberReference:
            m_members.itemsRef = in.i32();
            break;
        case ObjectNull:
            m_members.itemsNull = true;
            break;
        case ArraySingleString:
            readArraySingleString(/*inPlace=*/true);
            break;
        case BinaryArray:
            readBinaryArray(/*inPlace=*/true);
            break;
        default:
            if (in.ok())
                in.fail(QStringLiteral("Unexpected record type %1 for _items").arg(record));
        }
    }

    void readArraySingleString(bool inPlace = false)
    {
        const std::int32_t id = in.i32();
        const std::int32_t length = in.i32();
        readEntries(id, length, inPlace);
    }

    // Reads the general array record, whose fields come in the order id, kind, rank, length,
    // element type. Kind and rank are checked before the length because other shapes lay out the
    // bytes after them differently.
    void readBinaryArray(bool inPlace = false)
    {
        const std::int32_t id = in.i32();
        const std::uint8_t arrayType = in.u8();
        const std::int32_t rank = in.i32();
        if (in.ok() && (arrayType != Single || rank != 1))
            return in.fail(QStringLiteral("The list's array is not one-dimensional"));
        const std::int32_t length = in.i32();
        const std::uint8_t elementType = in.u8();
        if (in.ok() && elementType != String)
            return in.fail(QStringLiteral("The list's array does not hold texts"));
        readEntries(id, length, inPlace);
    }

    // Reads every slot of the array but stores only those that belong to the list. Both array
    // records and both placements come through here, so the limits on them are kept in one place.
    void readEntries(std::int32_t id, std::int32_t length, bool inPlace)
    {
        if (!in.ok())
            return;
        if (m_haveArray)
            return in.fail(QStringLiteral("More than one array"));
        if (!inPlace && id != m_members.itemsRef)
            return in.fail(QStringLiteral("An array nobody refers to"));
        if (length < 0 || length > NrbfStringList::kMaxItems)
            return in.fail(QStringLiteral("Implausible array length %1").arg(length));
        // With a null _items the expected id is still 0, so an array with id 0 passes the id check
        // above and is stopped here.
        if (!inPlace && m_members.itemsNull)
            return in.fail(QStringLiteral("An array for a list without one"));
        m_haveArray = true;
        m_arrayLength = length;
        // The number of entries to store. Without a known size all are kept and read trims them
        // later. A negative size can get this far when it precedes an array read in place, which
        // is why the reserve below does not go under 0.
        const std::int32_t keep = std::min(m_members.hasSize ? m_members.size : length, length);
        // Never trust a count for memory: each stored entry takes at least one byte.
        m_items.reserve(std::min<qsizetype>(std::max(keep, 0), in.remaining()));

        // Counts slots of the array, not stored items: with size 3 and length 4 it ends at 4 while
        // m_items holds 3.
        std::int32_t index = 0;
        auto place = [&](const QString &text) {
            if (index < keep)
                m_items.append(text);
            ++index;
        };
        while (index < length && in.ok()) {
            const std::uint8_t record = in.u8();
            switch (record) {
            case BinaryObjectString: {
                const std::int32_t stringId = in.i32();
                QString text = in.lengthPrefixedString();
                if (!in.ok())
                    break;
                // Ids must be unique, or a later reference could mean either text.
                if (m_strings.contains(stringId))
                    return in.fail(QStringLiteral("Object id %1 is used twice").arg(stringId));
                // Remembered even when the slot lies beyond the list's size, because a later entry
                // may refer to it.
                m_strings.insert(stringId, text);
                place(text);
                break;
            }
            case MemberReference: {
                const std::int32_t ref = in.i32();
                const auto it = m_strings.constFind(ref);
                // A reference can only point back to a text already read in this array. The
                // iterator is dereferenced only after this check.
                if (in.ok() && it == m_strings.constEnd())
                    return in.fail(QStringLiteral("A reference to an unknown text %1").arg(ref));
                if (in.ok())
                    place(*it);
                break;
            }
            case ObjectNull:
                // A null QString, which keeps a null entry distinct from an empty text.
                place(QString());
                break;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                const std::int32_t count = record == ObjectNullMultiple256 ? in.u8() : in.i32();
                // Comparing with the slots left, instead of adding count to index, avoids integer
                // overflow on a huge count.
                if (in.ok() && (count < 1 || count > length - index))
                    return in.fail(
                        QStringLiteral("A run of %1 empty entries does not fit the array").arg(count));
                // Only the entries inside the list take memory; the rest is spare capacity.
                const std::int32_t inside = std::clamp(keep - index, 0, count);
                for (std::int32_t i = 0; i < inside; ++i)
                    m_items.append(QString());
                index += count;
                break;
            }
            default:
                if (in.ok())
                    in.fail(QStringLiteral("Unexpected record type %1 in the array").arg(record));
            }
        }
        if (inPlace)
            m_members.itemsRef = id;
    }

    ByteReader in;
    ListMembers m_members;
    bool m_haveArray = false;
    bool m_ended = false;
    // The length the array record states, spare capacity included; m_items may hold fewer entries.
    std::int32_t m_arrayLength = 0;
    QStringList m_items;
    // Texts by object id, so that a repeated text can be stored as a reference.
    QHash<std::int32_t, QString> m_strings;
};

} // namespace

// The error is written only on failure, and the pointer may be null.
std::optional<QStringList> ReadNrbfStringList(const QByteArray &bytes, QString *error)
{
    Reader reader(bytes);
    auto list = reader.read();
    if (!list && error)
        *error = reader.error();
    return list;
}

} // namespace relmap
