/*
 * Gives raw bytes to the GEDCOM reader and checks what comes back: a tree of records, the list of
 * records it skipped, or no document and an error text. Trouble that concerns the file as a whole,
 * such as a missing header, undecodable bytes or an overlong line, refuses it, while a bad level
 * costs only the record it stands in. The inputs are spelled out byte by byte where the character
 * set matters, and line numbers in the messages count the lines of the input from 1.
 */
#include "interchange/GedcomReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace relmap::gedcom;

namespace {

// Writes the byte order mark and then two bytes per code unit. Surrogates are not checked, which
// lets a test write half a pair on purpose.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// Gives the name exactly as the reader keeps it, with the slashes around the surname; they are
// still there at this stage. Without an INDI record the result is empty.
QString firstName(const Document &document)
{
    for (const Node &record : document.records)
        if (record.tag == QLatin1String("INDI"))
            return record.childValue(u"NAME");
    return {};
}

} // namespace

TEST(GedcomReader, ReadsEveryCharacterSet)
{
    // The placeholder takes the name of the character set. This text ends its lines with CR LF and
    // the short ones below with LF alone, so both line ends are covered.
    const QString text = QStringLiteral("0 HEAD\r\n1 CHAR %1\r\n0 @I1@ INDI\r\n1 NAME Zoë /Łukasz/\r\n0 TRLR\r\n");
    struct Case
    {
        const char *label;
        QByteArray bytes;
        Charset charset;
        QString name;
    };
    const QString name = QStringLiteral("Zoë /Łukasz/");
    // Where there is neither a mark nor a CHAR line, the bytes decide: valid UTF-8 is read as
    // UTF-8, anything else as ANSEL, as with 0xE8 before "u", which cannot be UTF-8. Some literals
    // are split, as in "\xE8" "e", because a hex escape swallows all hex digits that follow it,
    // and "\xE8e" would be one oversized number.
    const std::vector<Case> cases = {
        {"UTF-8 without mark", text.arg(QStringLiteral("UTF-8")).toUtf8(), Charset::Utf8, name},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.arg(QStringLiteral("UTF-8")).toUtf8(), Charset::Utf8, name},
        {"UTF-8 without CHAR", "0 HEAD\n0 @I1@ INDI\n1 NAME Zo\xC3\xAB\n", Charset::Utf8, QStringLiteral("Zoë")},
        {"UTF-16 little end", utf16(text.arg(QStringLiteral("UNICODE")), false), Charset::Utf16LE, name},
        {"UTF-16 big end", utf16(text.arg(QStringLiteral("UNICODE")), true), Charset::Utf16BE, name},
        {"ASCII", "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Plain /Name/\n", Charset::Ascii,
         QStringLiteral("Plain /Name/")},
        // Diacritics stand before their letter: E8 diaeresis, E2 acute, F0 cedilla, E3 plus E2 stacked.
        {"ANSEL", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Zo\xE8" "e /\xA1ukasz/ \xE2" "Eva Fran\xF0" "cois \xE3\xE2o\n",
         Charset::Ansel, QStringLiteral("Zoë /Łukasz/ Éva François \u1ED1")},
        {"ANSEL by default", "0 HEAD\n0 @I1@ INDI\n1 NAME M\xE8uller \xB5\n", Charset::Ansel,
         QStringLiteral("Müller æ")},
        {"ANSI", "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Zo\xEB \x80\n", Charset::Ansi, QStringLiteral("Zoë €")},
        // DOS code pages: 0x89 ë and 0x9B ¢ in 437 but ø in 850; Mac Roman 0x91 ë and 0xDB €.
        {"IBMPC", "0 HEAD\n1 CHAR IBMPC\n0 @I1@ INDI\n1 NAME Zo\x89 \x9B\n", Charset::Cp437,
         QStringLiteral("Zoë ¢")},
        {"IBM DOS 850 by version", "0 HEAD\n1 CHAR IBM DOS\n2 VERS 850\n0 @I1@ INDI\n1 NAME Zo\x89 \x9B\n",
         Charset::Cp850, QStringLiteral("Zoë ø")},
        {"MACINTOSH", "0 HEAD\n1 CHAR MACINTOSH\n0 @I1@ INDI\n1 NAME Zo\x91 \xDB\n", Charset::MacRoman,
         QStringLiteral("Zoë €")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        const auto document = GedcomReader::Read(c.bytes, &error);
        ASSERT_TRUE(document) << error.toStdString();
        EXPECT_EQ(document->charset, c.charset);
        EXPECT_EQ(firstName(*document), c.name);
        EXPECT_TRUE(GedcomReader::LooksLikeGedcom(c.bytes));
    }
    EXPECT_FALSE(GedcomReader::LooksLikeGedcom(R"({"Config":{}})"));
    // The tag has to be HEAD as a whole word; beginning with it is not enough.
    EXPECT_FALSE(GedcomReader::LooksLikeGedcom("0 HEADER\n"));
}

TEST(GedcomReader, JoinsContinuationsAndKeepsTheTree)
{
    QString error;
    // CONC joins directly and CONT starts a new line. Of the two spaces after CONC the first
    // separates and the second belongs to the value, so "First" and " part" become "First part".
    // The empty CONT then gives a blank line before "third".
    const auto document = GedcomReader::Read("0 HEAD\n0 @N1@ NOTE First\n1 CONC  part\n1 CONT \n1 CONT third\n"
                                             "0 @I1@ INDI\n1 NAME A\n2 NICK Al\n1 NOTE @@home\n1 BIRT\n2 DATE 1900\n"
                                             "1 FAMC @F1@\n0 TRLR",
                                             &error);
    ASSERT_TRUE(document) << error.toStdString();
    // HEAD, the note, the person and TRLR: the last line counts although no line end follows it.
    ASSERT_EQ(document->records.size(), 4u);
    EXPECT_EQ(document->records[1].xref, QStringLiteral("N1"));
    EXPECT_EQ(document->records[1].value, QStringLiteral("First part\n\nthird"));
    // Continuation lines are folded into the value and do not stay behind as children.
    EXPECT_TRUE(document->records[1].children.empty());
    const Node &person = document->records[2];
    EXPECT_EQ(person.line, 6);
    EXPECT_EQ(person.child(u"NAME")->childValue(u"NICK"), QStringLiteral("Al"));
    // A doubled @ is the escape for a single one, so this value is text and not a pointer.
    EXPECT_EQ(person.childValue(u"NOTE"), QStringLiteral("@home"));
    EXPECT_EQ(person.child(u"BIRT")->childValue(u"DATE"), QStringLiteral("1900"));
    // The @ signs are taken off here as they are for xref, so the two can be compared directly.
    EXPECT_EQ(person.child(u"FAMC")->pointer(), QStringLiteral("F1"));
    EXPECT_TRUE(document->skipped.isEmpty());
}

TEST(GedcomReader, RefusesFilesItCannotReadNamingTheLine)
{
    struct Case
    {
        const char *label;
        QByteArray bytes;
        const char *error;
    };
    const std::vector<Case> cases = {
        {"not GEDCOM", "{\"Config\":{}}", "line 1: this is not a GEDCOM file"},
        {"empty", "", "line 1: this is not a GEDCOM file"},
        {"header later", "\n\n0 @I1@ INDI\n0 HEAD\n", "line 3: this is not a GEDCOM file"},
        {"invalid UTF-8", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xC3\x28\n", "line 4: the bytes are not valid UTF-8"},
        {"byte outside ANSEL", "0 HEAD\n1 CHAR ANSEL\n1 NOTE \xFF\n", "line 3: the bytes are not valid ANSEL"},
        {"byte outside ASCII", "0 HEAD\n1 CHAR ASCII\n1 NOTE \xE9t\xE9\n", "line 3: the bytes are not valid ASCII"},
        {"lone surrogate", utf16(QStringLiteral("0 HEAD\n1 NOTE ") + QChar(0xD800) + QStringLiteral("x\n"), false),
         "line 2: the bytes are not valid UTF-16LE"},
        {"odd UTF-16", utf16(QStringLiteral("0 HEAD\n"), false) + "0", "the file ends in the middle"},
        {"unknown set", "0 HEAD\n1 CHAR EBCDIC\n", "the character set \"EBCDIC\" is not supported"},
        {"long line", "0 HEAD\n1 NOTE " + QByteArray(GedcomReader::kMaxLineBytes + 1, 'x') + "\n",
         "line 2: the line is longer than 1 MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        EXPECT_FALSE(GedcomReader::Read(c.bytes, &error));
        // Only part of the message is compared, so the table need not repeat its full wording.
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

TEST(GedcomReader, SkipsABrokenRecordAndKeepsTheOthers)
{
    QString error;
    const auto document = GedcomReader::Read("0 HEAD\n0 @I1@ INDI\n1 NAME Good\n0 @%1@ INDI\n1 NAME Jump\n"
                                             "3 DATE 1900\n0 @I3@ INDI\nNAME no level\n0 @I4@ INDI\n1 NAME Also good\n",
                                             &error);
    ASSERT_TRUE(document) << error.toStdString();
    // HEAD, I1 and I4 remain. The two broken records go with all their lines, and reading resumes
    // at the next level 0. The missing TRLR is no reason to refuse the file.
    ASSERT_EQ(document->records.size(), 3u);
    EXPECT_EQ(document->records[2].xref, QStringLiteral("I4"));
    ASSERT_EQ(document->skipped.size(), 2);
    EXPECT_TRUE(document->skipped[0].startsWith(QLatin1String("line 6: level 3 follows level 1"))) << document->skipped[0].toStdString();
    // The id comes from the file: a "%1" in it stays as it is.
    EXPECT_TRUE(document->skipped[0].contains(QLatin1String("INDI record @%1@ (line 4) is skipped")))
        << document->skipped[0].toStdString();
    EXPECT_TRUE(document->skipped[1].startsWith(QLatin1String("line 8: the line does not begin with a level")));
}
