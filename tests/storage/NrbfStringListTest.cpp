/*
 * Checks NrbfStringList, which turns a list of texts into the bytes .NET's BinaryFormatter writes
 * for a list of strings, and back. Fixture files pin the exact output and the accepted variants,
 * while the Bytes builder composes malformed streams record by record to check that each is
 * refused with a fitting message. The last test goes through PrefsUtility, which wraps the same
 * bytes in base64 for the store.
 */
#include "storage/NrbfStringList.h"
#include "StoreFixture.h"
#include "storage/PrefsUtility.h"

#include <gtest/gtest.h>

using namespace relmap;
using relmap::test::ReadStorageFixture;

namespace {

QStringList Ids1000()
{
    // One entry per line; SkipEmptyParts drops the empty part that a final newline would leave.
    const QByteArray text = ReadStorageFixture(QStringLiteral("list-1000.txt"));
    return QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Builds hostile values record by record.
struct Bytes
{
    // Every method appends here and returns *this, so a stream is written as one chain that ends
    // in .b.
    QByteArray b;
    Bytes &u8(int v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &i32(qint32 v)
    {
        // Lowest byte first: 1 becomes 01 00 00 00 and -1 becomes ff ff ff ff. The cast to
        // unsigned keeps the shift free of sign extension.
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xff));
        return *this;
    }
    Bytes &raw(const QByteArray &r)
    {
        b.append(r);
        return *this;
    }
    Bytes &lps(const QByteArray &s)
    {
        // Text lengths are stored seven bits to a byte, so a length below 128 fits in one byte
        // with no continuation bit.
        Q_ASSERT(s.size() < 128);
        return u8(int(s.size())).raw(s);
    }
    // Record type 0, root object id 1, header id -1, then format version 1.0. The root id must
    // match the id listClass writes.
    Bytes &header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
    Bytes &listClass(qint32 size,
                     const QByteArray &name = "System.Collections.Generic.List`1[[System.String, mscorlib]]")
    {
        // Record type 4 is a system class with its members, here object 1 with three of them.
        // Their types follow: 6 is a string array, and the two 0s are primitives, each an Int32
        // (8). Then come the values: a reference (9) to object 2 for _items, and size for both
        // _size and _version.
        return u8(4)
            .i32(1)
            .lps(name)
            .i32(3)
            .lps("_items")
            .lps("_size")
            .lps("_version")
            .u8(6)
            .u8(0)
            .u8(0)
            .u8(8)
            .u8(8)
            .u8(9)
            .i32(2)
            .i32(size)
            .i32(size);
    }
    // Record type 17 is an array of strings. Its id 2 is the one listClass points _items at;
    // length is written as given, so it may disagree with the elements that follow.
    Bytes &array(qint32 length) { return u8(17).i32(2).i32(length); }
    // Ids 1 and 2 belong to the list and its array, so the texts inside an array are numbered from
    // 3.
    Bytes &str(qint32 id, const QByteArray &s) { return u8(6).i32(id).lps(s); }
};

} // namespace

TEST(NrbfStringList, WritesExactlyWhatBinaryFormatterWrites)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"list-empty.bin", {}},
        {"list-two.bin", {"a", "b"}},
        {"list-japanese.bin", {QStringLiteral("日本語"), QStringLiteral("相関図 ✓"), QStringLiteral("")}},
        {"list-five.bin", {"id0", "id1", "id2", "id3", "id4"}},
        {"list-1000.bin", Ids1000()},
    };
    for (const auto &[file, list] : cases) {
        const QByteArray bytes = ReadStorageFixture(QString::fromLatin1(file));
        // A fixture that cannot be opened reads as empty bytes; stopping here names the file
        // instead of reporting a mismatch.
        ASSERT_FALSE(bytes.isEmpty()) << file;
        EXPECT_EQ(NrbfStringList::Write(list), bytes) << file;
        QString error;
        const auto read = NrbfStringList::Read(bytes, &error);
        ASSERT_TRUE(read) << file << ": " << error.toStdString();
        EXPECT_EQ(*read, list) << file;
    }
}

TEST(NrbfStringList, ReadsRealWorldVariantsOfTheSameList)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"list-trailing-zeros.bin", {"a", "b"}},
        {"list-binaryarray.bin", {"a", "b"}},
        {"list-variants.bin", {"x", "x", QString(), "y"}},
    };
    for (const auto &[file, list] : cases) {
        QString error;
        const auto read = NrbfStringList::Read(ReadStorageFixture(QString::fromLatin1(file)), &error);
        ASSERT_TRUE(read) << file << ": " << error.toStdString();
        EXPECT_EQ(*read, list) << file;
        // QString's == treats null and empty as equal, so the comparison above cannot tell them
        // apart. Only the last case has more than two entries, and its third must be null.
        if (list.size() > 2) {
            EXPECT_TRUE(read->at(2).isNull());
        }
    }
}

TEST(NrbfStringList, RoundTripsLongTextsNullsAndLargeSpareCapacity)
{
    // U+3042 takes three bytes in UTF-8, so this text is 60000 bytes long, while two seven-bit
    // groups reach only 16383.
    const QString longText(20000, QChar(0x3042)); // three-byte length prefix
    QStringList many;
    for (int i = 0; i < 513; ++i) // capacity 1024: more than 255 spare entries
        many << QString::number(i);
    const QStringList cases[] = {
        {longText, QString(200, QLatin1Char('x'))},
        {QString(), QString(), "a", QString()},
        many,
        {QStringLiteral("\U0001F600 emoji"), QStringLiteral("tab\tand\nnewline"),
         QStringLiteral("\uFEFFbom")},
    };
    for (const QStringList &list : cases) {
        const auto read = NrbfStringList::Read(NrbfStringList::Write(list));
        ASSERT_TRUE(read) << list.size();
        EXPECT_EQ(*read, list);
        for (qsizetype i = 0; i < list.size(); ++i)
            EXPECT_EQ(read->at(i).isNull(), list.at(i).isNull()) << i;
    }
}

TEST(NrbfStringList, EveryTruncationIsAClearError)
{
    for (const char *file : {"list-two.bin", "list-japanese.bin", "list-variants.bin"}) {
        const QByteArray bytes = ReadStorageFixture(QString::fromLatin1(file));
        // Starts at the empty value and ends one byte short of the whole, so losing just the last
        // byte must fail too.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            QString error;
            EXPECT_FALSE(NrbfStringList::Read(bytes.left(length), &error)) << file << " cut at " << length;
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(NrbfStringList, HostileValuesAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // Ties the refusal to the intended check: a value refused for some other reason fails the
        // test.
        const char *messagePart;
    };
    // In these streams 11 ends the message, 9 refers to an earlier id, and 13 and 14 are runs of
    // nulls with a one-byte and a four-byte count. The length bytes ff ff 7f, for example, give
    // 127 + 127*128 + 127*16384 = 2097151, but only two bytes follow.
    const Case cases[] = {
        {"no header", Bytes().u8(4).b, "stream header"},
        {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).b, "version 2.0"},
        {"list of numbers",
         Bytes().header().listClass(0, "System.Collections.Generic.List`1[[System.Int32, mscorlib]]").b,
         "not a list of texts"},
        {"other record", Bytes().header().u8(6).i32(1).lps("text").u8(11).b, "not hold a list"},
        {"huge array", Bytes().header().listClass(1).array(0x7fffffff).str(3, "a").u8(11).b, "array length"},
        {"negative array", Bytes().header().listClass(0).array(-1).u8(11).b, "array length"},
        {"size beyond array", Bytes().header().listClass(3).array(2).str(3, "a").str(4, "b").u8(11).b,
         "more items"},
        {"negative size", Bytes().header().listClass(-1).array(0).u8(11).b, "Negative list size"},
        {"text longer than value",
         Bytes().header().listClass(1).array(1).u8(6).i32(3).u8(0xff).u8(0xff).u8(0x7f).raw("ab").b,
         "ends early"},
        {"six-byte length",
         Bytes()
             .header()
             .listClass(1)
             .array(1)
             .u8(6)
             .i32(3)
             .u8(0xff)
             .u8(0xff)
             .u8(0xff)
             .u8(0xff)
             .u8(0xff)
             .u8(1)
             .b,
         "out of range"},
        {"null run beyond array",
         Bytes().header().listClass(1).array(4).str(3, "a").u8(14).i32(1000000).u8(11).b, "does not fit"},
        {"empty null run", Bytes().header().listClass(0).array(4).u8(13).u8(0).u8(11).b, "does not fit"},
        {"unknown reference", Bytes().header().listClass(1).array(1).u8(9).i32(77).u8(11).b, "unknown text"},
        {"id used twice", Bytes().header().listClass(2).array(2).str(3, "a").str(3, "b").u8(11).b,
         "used twice"},
        {"invalid UTF-8", Bytes().header().listClass(1).array(1).str(3, "\xc3\x28").u8(11).b, "UTF-8"},
        {"cut UTF-8", Bytes().header().listClass(1).array(1).str(3, "\xe6\x97").u8(11).b, "UTF-8"},
        {"array of another object", Bytes().header().listClass(0).u8(17).i32(9).i32(0).u8(11).b,
         "nobody refers"},
        {"no array", Bytes().header().listClass(1).u8(11).b, "missing"},
        {"two arrays", Bytes().header().listClass(0).array(0).array(0).u8(11).b, "More than one"},
        {"record in array", Bytes().header().listClass(1).array(1).u8(4).u8(11).b, "in the array"},
        {"no message end", Bytes().header().listClass(0).array(0).b, "ends early"},
        {"huge member count",
         Bytes()
             .header()
             .u8(4)
             .i32(1)
             .lps("System.Collections.Generic.List`1[[System.String,")
             .i32(0x7fffffff)
             .b,
         "member count"},
    };
    for (const Case &c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
        QString error;
        EXPECT_FALSE(NrbfStringList::Read(c.bytes, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.messagePart))) << c.name << ": " << error.toStdString();
    }
}

TEST(NrbfStringList, StoredValueIsBase64OfTheBytes)
{
    const QByteArray bytes = ReadStorageFixture(QStringLiteral("list-two.bin"));
    EXPECT_EQ(PrefsUtility::Serialize({"a", "b"}), QString::fromLatin1(bytes.toBase64()));
    // A buffer padded after the message end, as the app's earlier versions stored it.
    const auto padded =
        PrefsUtility::Deserialize(QString::fromLatin1((bytes + QByteArray(57, '\0')).toBase64()));
    ASSERT_TRUE(padded);
    EXPECT_EQ(*padded, (QStringList{"a", "b"}));

    for (const char *text : {"", "not base64!", "AAEAAAD/////AQAAAAAAAAA="}) {
        QString error;
        EXPECT_FALSE(PrefsUtility::Deserialize(QString::fromLatin1(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}
