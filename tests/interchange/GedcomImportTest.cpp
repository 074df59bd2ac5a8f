/*
 * Turns GEDCOM texts, written inline or generated, into diagrams and checks the persons, links,
 * relations, memos, pictures and canvas that come out. Many tests go through one helper that reads
 * bytes into a document and maps the document to a diagram. Tests of limits, refusals and progress
 * call the reader or the importer directly, because they need the error text. Messages about
 * skipped parts carry line numbers of the source text, so adding or removing a line in an inline
 * text shifts the numbers expected below it. The last tests also cover the import of a bare
 * diagram text and the sketch drawn from a diagram.
 */
#include "interchange/DiagramImport.h"
#include "interchange/DiagramSketch.h"
#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"
#include "interchange/TreeArrange.h"
#include "model/DiagramText.h"
#include "model/JsonHelper.h"
#include "storage/SaveDiagramHelper.h"
#include "SyntheticTree.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace relmap;
using namespace relmap::gedcom;

namespace {

// A failed read or mapping is recorded with EXPECT and answered with an empty result, since ASSERT
// cannot be used in a function that returns a value. Callers that index the persons therefore
// assert their number first.
ImportResult Import(const QByteArray &bytes, const QString &folder = {})
{
    QString error;
    const auto document = GedcomReader::Read(bytes, &error);
    EXPECT_TRUE(document) << error.toStdString();
    // EXPECT does not leave the function, so an empty document has to be caught here before it is
    // dereferenced below.
    if (!document)
        return {};
    ImportOptions options;
    options.pictureFolder = folder;
    options.title = QStringLiteral("Family");
    auto result = ImportDocument(*document, options, &error);
    EXPECT_TRUE(result) << error.toStdString();
    return result ? *result : ImportResult{};
}

// The pointer leads into the diagram's own person list: it holds only while that diagram lives and
// its list is unchanged. With equal names the first person wins; an absent name gives null.
const MyPerson *named(const MyDiagram &d, const QString &name)
{
    for (const MyPerson &p : d.Persons)
        if (p.Name == name)
            return &p;
    return nullptr;
}

// A missing person gives "(none)" and not an empty text. An empty id would equal an unset link,
// and a comparison of the two would pass although both the person and the link were missing.
QString idOf(const MyDiagram &d, const char *name)
{
    const MyPerson *p = named(d, QLatin1String(name));
    return p ? p->ID : QStringLiteral("(none)");
}

// Looks for the text anywhere in a skipped line, so a test can state the part it cares about and
// leave out the rest of the message.
bool skippedMentions(const ImportResult &r, const char *text)
{
    for (const QString &line : r.skipped)
        if (line.contains(QLatin1String(text)))
            return true;
    return false;
}

// John is the husband in two families: with Mary he has Tom, with Ruth he has Ann. The nickname
// appears both under NAME and as a line of its own, the note is a separate record reached through
// @N1@, and Tom's ASSO points to Ann, who is defined after him, so pointers have to resolve
// forwards too.
const QByteArray kFamily = R"(0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME John /Smith/
2 NICK Jack
1 BIRT
2 DATE 1 JAN 1900
2 PLAC London
1 DEAT
2 DATE 1970
1 NOTE @N1@
1 FAMS @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME Mary /Jones/
1 FAMS @F1@
0 @I3@ INDI
1 NAME Tom /Smith/
1 FAMC @F1@
1 ASSO @I5@
2 RELA Godfather
0 @I4@ INDI
1 NAME Ruth /Brown/
1 FAMS @F2@
0 @I5@ INDI
1 NAME Ann /Smith/
1 NICK Annie
1 FAMC @F2@
0 @N1@ NOTE Served at sea
1 CONT and came home.
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I4@
1 CHIL @I5@
0 TRLR
)";

} // namespace

TEST(GedcomImport, MapsPersonsFamiliesAndAssociations)
{
    const ImportResult result = Import(kFamily);
    const MyDiagram &d = result.diagram;
    EXPECT_TRUE(result.skipped.isEmpty()) << result.skipped.join('\n').toStdString();
    EXPECT_EQ(d.Config.Mode, DiagramMode::FamilyTree);
    EXPECT_EQ(d.Config.Title, QStringLiteral("Family"));
    ASSERT_EQ(d.Persons.size(), 5);
    // File order, names without slashes, NICK under NAME or on its own.
    const QStringList names = {"John Smith", "Mary Jones", "Tom Smith", "Ruth Brown", "Ann Smith"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.Persons[i].Name, names[i]);
    const MyPerson &john = d.Persons[0];
    EXPECT_EQ(john.Nickname, QStringLiteral("Jack"));
    EXPECT_EQ(d.Persons[4].Nickname, QStringLiteral("Annie"));
    // The first family's spouse is the spouse; the other is named in the memo, after the events and notes.
    EXPECT_EQ(john.Memo, QStringLiteral("Born: 1 JAN 1900, London\nDied: 1970\nServed at sea\nand came home.\n"
                                        "Also married to: Ruth Brown"));
    // SpouseID holds one person. John's goes to Mary, while Mary and Ruth both point back to him,
    // so the second marriage survives in Ruth's link and in John's memo.
    EXPECT_EQ(john.SpouseID, idOf(d, "Mary Jones"));
    EXPECT_EQ(named(d, "Mary Jones")->SpouseID, john.ID);
    EXPECT_EQ(named(d, "Ruth Brown")->SpouseID, john.ID);
    EXPECT_EQ(named(d, "Tom Smith")->FatherID, john.ID);
    EXPECT_EQ(named(d, "Tom Smith")->MotherID, idOf(d, "Mary Jones"));
    // Ann's mother comes from the family she is a child of, not from her father's SpouseID, which
    // would give Mary.
    EXPECT_EQ(named(d, "Ann Smith")->MotherID, idOf(d, "Ruth Brown"));
    // A new person's look, so the tree reads like one drawn in the app.
    EXPECT_EQ(john.DisplayType, PersonDisplayType::NameAndImage);
    EXPECT_EQ(john.ObjectScale, 1.0f);
    ASSERT_EQ(d.Relations.size(), 1);
    EXPECT_EQ(d.Relations[0].Name, QStringLiteral("Godfather"));
    ASSERT_EQ(d.Relations[0].Persons.size(), 2);
    // Order matters in the relation: the person whose record holds the ASSO line comes first, the
    // one it points to second.
    EXPECT_EQ(d.Relations[0].Persons[0].PersonID, idOf(d, "Tom Smith"));
    EXPECT_EQ(d.Relations[0].Persons[1].PersonID, idOf(d, "Ann Smith"));
    // Laid out: parents above children.
    EXPECT_GT(john.y, named(d, "Tom Smith")->y);
}

TEST(GedcomImport, DamagedPartsAreSkippedAndNamed)
{
    const ImportResult result = Import(R"(0 HEAD
0 @I1@ INDI
1 NAME Anna
1 FAMC @F9@
0 @I1@ INDI
1 NAME Duplicate
0 @I2@ INDI
1 NAME Ben
1 ASSO @I404@
2 RELA Friend
0 @I3@ INDI
1 NAME Cara
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I2@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I1@
1 CHIL @I2@
0 @F3@ FAM
1 HUSB @I77@
1 CHIL @I3@
0 @%1@ INDI
0 @%1@ INDI
)");
    const MyDiagram &d = result.diagram;
    // Of the six INDI records the two that repeat an id are dropped. Anna, Ben, Cara and the first
    // @%1@ remain.
    ASSERT_EQ(d.Persons.size(), 4);
    EXPECT_TRUE(skippedMentions(result, "line 5: the id @I1@ is already used on line 2; this INDI record is skipped"));
    // The id looks like a placeholder of QString::arg. A message built by chained arg calls could
    // put the next value into it, so the id must come out exactly as it stands in the file.
    EXPECT_TRUE(skippedMentions(result, "line 24: the id @%1@ is already used on line 23; this INDI record is skipped"));
    EXPECT_TRUE(skippedMentions(result, "line 4: @F9@ names no family"));
    EXPECT_TRUE(skippedMentions(result, "line 9: @I404@ names no person"));
    EXPECT_TRUE(skippedMentions(result, "line 21: @I77@ names no person"));
    EXPECT_TRUE(skippedMentions(result, "line 13: the family names the same person as husband and wife"));
    // Anna is Ben's child and Ben Anna's: the link that closes the circle goes, the other stays.
    EXPECT_TRUE(skippedMentions(result, "would be their own ancestor"));
    // The two truth values add up to the number of father links left between Anna and Ben. Which
    // of the two stays is left open; only that exactly one does is fixed.
    const int links = !d.Persons[0].FatherID.isEmpty() + !d.Persons[1].FatherID.isEmpty();
    EXPECT_EQ(links, 1);
    // Ben as both husband and wife of F1 must not become his own spouse.
    EXPECT_TRUE(d.Persons[1].SpouseID.isEmpty());
    // F3's husband points to nobody, so Cara's link stays empty and does not keep an id that no
    // person has.
    EXPECT_TRUE(d.Persons[2].FatherID.isEmpty());
    EXPECT_TRUE(d.Relations.isEmpty());
}

TEST(GedcomImport, AFileWithoutPersonsIsRefused)
{
    QString error;
    const auto document = GedcomReader::Read("0 HEAD\n0 @F1@ FAM\n0 TRLR\n", &error);
    // The reader accepts this text, as its header and records are well formed. The refusal comes
    // from the mapping step, which needs at least one person.
    ASSERT_TRUE(document);
    EXPECT_FALSE(ImportDocument(*document, {}, &error));
    EXPECT_EQ(error, QStringLiteral("the file holds no person (no INDI record)"));
}

TEST(GedcomImport, PicturesBesideTheFileAreCutSquareAndResized)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The import is given "tree" as its folder, so a file directly in the temporary directory lies
    // one level outside it.
    QDir(dir.path()).mkpath(QStringLiteral("tree/media"));
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("tree/media/p.png"))));
    // This picture really exists and is readable. Without it the "../outside.png" case would fail
    // for a missing file and prove nothing about the folder's border.
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("outside.png"))));
    // The name has a picture's ending but the content is none, so the file is found and then fails
    // in decoding. That gives a different message from a file that is not beside the import.
    QFile junk(dir.filePath(QStringLiteral("tree/junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Closing flushes the bytes to disk before the import opens the file.
    junk.close();

    const ImportResult result = Import(R"(0 HEAD
0 @I1@ INDI
1 NAME Relative
1 OBJE
2 FILE media/p.png
0 @I2@ INDI
1 NAME Windows path
1 OBJE @O1@
0 @O1@ OBJE
1 FILE C:\Users\someone\Pictures\p.png
0 @I3@ INDI
1 NAME Escapes
1 OBJE
2 FILE ../outside.png
0 @I4@ INDI
1 NAME Broken
1 OBJE
2 FILE junk.jpg
)",
                                       dir.filePath(QStringLiteral("tree")));
    const MyDiagram &d = result.diagram;
    // A picture that cannot be used costs only the picture: its person is still imported.
    ASSERT_EQ(d.Persons.size(), 4);
    TexturePtr picture;
    QString error;
    ASSERT_TRUE(JsonHelper::Base64StringToPicture(d.Persons[0].PictureBase64, &picture, &error));
    ASSERT_TRUE(picture);
    // The source is 300 by 200, so equal sides of 512 show that it was both made square and
    // enlarged.
    EXPECT_EQ(picture->width(), 512);
    EXPECT_EQ(picture->height(), 512);
    // An absolute path from another machine is looked for by its name beside the file: not there.
    EXPECT_TRUE(d.Persons[1].PictureBase64.isEmpty());
    // Nothing outside the file's folder is opened, even when it exists.
    EXPECT_TRUE(d.Persons[2].PictureBase64.isEmpty());
    EXPECT_TRUE(d.Persons[3].PictureBase64.isEmpty());
    EXPECT_TRUE(skippedMentions(result, "line 10: the picture \"C:\\Users\\someone\\Pictures\\p.png\" is not beside the file"));
    EXPECT_TRUE(skippedMentions(result, "line 14: the picture \"../outside.png\" is not beside the file"));
    EXPECT_TRUE(skippedMentions(result, "line 18: the picture \"junk.jpg\" cannot be read"));
}

TEST(GedcomImport, TheCanvasGrowsToHoldTheTree)
{
    // One father with sixty children gives a tree that is very wide and only two generations high.
    // The family stands before its persons, and the children's ids run from I2 to I61.
    QByteArray big = "0 HEAD\n0 @F1@ FAM\n1 HUSB @I1@\n";
    for (int i = 1; i <= 60; ++i)
        big += "1 CHIL @I" + QByteArray::number(i + 1) + "@\n";
    for (int i = 1; i <= 61; ++i)
        big += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i) + "\n";
    const MyDiagram d = Import(big).diagram;
    float right = 0, top = 0;
    for (const MyPerson &p : d.Persons) {
        // Distances are taken from the origin, so the person farthest out on either side decides
        // how large the canvas must be.
        right = std::max(right, std::abs(p.x) + 150);
        top = std::max(top, std::abs(p.y) + 190);
    }
    // The canvas is centred on the origin, 40 world units a canvas unit.
    EXPECT_GT(d.Config.CanvasSizeWidth, 64.0f);
    // Half the canvas in world units is its reach to one side: a width of 64 would reach 64 * 40 /
    // 2 = 1280.
    EXPECT_GE(d.Config.CanvasSizeWidth * 40 / 2, right);
    EXPECT_GE(d.Config.CanvasSizeHeight * 40 / 2, top);
    // An upper bound, so that a canvas whose height simply grew along with its width would fail.
    EXPECT_LT(d.Config.CanvasSizeHeight, 80.0f);
    // The editor opens on the middle: a person stands there.
    EXPECT_TRUE(std::any_of(d.Persons.begin(), d.Persons.end(), [](const MyPerson &p) { return p.x == 0 && p.y == 0; }));
}

// A bare diagram text whose nodes stand beyond its canvas comes in with the canvas grown to hold
// them; one whose nodes all fit keeps its canvas.
TEST(DiagramTextImport, TheCanvasGrowsToHoldNodesBeyondItsEdge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        float x, y;
        bool grows;
    } cases[] = {{"inside", 100, -200, false}, {"beyond the right edge", 5000, 0, true},
                 {"above the top", 0, 2500, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MyDiagram d;
        // In world units this canvas reaches 27 * 40 / 2 = 540 to each side and 48 * 40 / 2 = 960
        // up and down. The node at (100, -200) fits, while 5000 and 2500 lie far beyond.
        d.Config.CanvasSizeWidth = 27;
        d.Config.CanvasSizeHeight = 48;
        MyPerson p;
        p.ID = QStringLiteral("p");
        p.x = c.x;
        p.y = c.y;
        d.Persons.push_back(p);
        const QString text = DiagramText::Write(d);
        QFile file(dir.filePath(QStringLiteral("d.json")));
        // The cases share one file name, so the text of the case before has to be cut off first.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        QString error;
        const auto imported = DiagramImport::ReadFile(file.fileName(), {}, &error);
        ASSERT_TRUE(imported) << error.toStdString();
        MyDiagram read;
        ASSERT_TRUE(DiagramText::Read(imported->entry.DiagramJson, &read, &error));
        // A node's x and y are its centre, so half its size is added below: the whole node has to
        // lie on the canvas, not just its middle.
        const QSizeF size = PersonNodeSize(p.DisplayType, p.ObjectScale);
        EXPECT_GE(read.Config.CanvasSizeWidth * 40 / 2, std::abs(c.x) + size.width() / 2);
        EXPECT_GE(read.Config.CanvasSizeHeight * 40 / 2, std::abs(c.y) + size.height() / 2);
        // A change in either side counts as growth. The exact comparison works because 27 and 48
        // are whole numbers that a float holds without rounding.
        EXPECT_EQ(read.Config.CanvasSizeWidth != 27 || read.Config.CanvasSizeHeight != 48, c.grows);
    }
}

TEST(GedcomImport, AFileOverTheLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("huge.ged")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A genuine header leaves the size as the only reason to refuse the file.
    file.write("0 HEAD\n");
    ASSERT_TRUE(file.resize(GedcomReader::kMaxFileBytes + 1)); // sparse: nothing is written
    file.close();
    QString error;
    EXPECT_FALSE(DiagramImport::ReadFile(file.fileName(), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    // The general import and the GEDCOM import are asked separately, as both must refuse the file
    // and they word it differently.
    EXPECT_FALSE(ImportFile(file.fileName(), {}, &error));
    EXPECT_EQ(error, QStringLiteral("the file is larger than 256 MB"));
}

TEST(GedcomImport, APictureNamedByManyPersonsIsReadOnceAndShared)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("p.png"))));
    QByteArray text = "0 HEAD\n";
    // The second person spells the path "./p.png", so sharing has to recognise the file and cannot
    // rest on equal path texts.
    for (int i = 1; i <= 3; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME P" + QByteArray::number(i) +
                "\n1 OBJE\n2 FILE " + (i == 2 ? "./p.png" : "p.png") + "\n";
    const MyDiagram d = Import(text, dir.path()).diagram;
    ASSERT_EQ(d.Persons.size(), 3);
    // Two empty texts may have the same address as well, so a picture must be there before the
    // addresses are compared. QString copies keep one buffer until one of them is changed, and
    // constData looks at it without detaching.
    ASSERT_FALSE(d.Persons[0].PictureBase64.isEmpty());
    // One decoded picture, one encoded text: the same characters, not equal copies.
    for (const MyPerson &p : d.Persons)
        EXPECT_EQ(p.PictureBase64.constData(), d.Persons[0].PictureBase64.constData()) << p.Name.toStdString();
}

TEST(GedcomImport, ATreeTooLargeForTheStoreIsRefusedSayingHowManyPersonsFit)
{
    const QByteArray text = relmap::testing::SyntheticGedcom(300);
    QString error;
    const auto document = GedcomReader::Read(text, &error);
    ASSERT_TRUE(document);
    // Measures a diagram as the record that would be stored, so the limits below are set in the
    // same unit the importer is expected to count in.
    auto recordOf = [](const ImportResult &r) {
        Diagram entry;
        entry.DiagramJson = DiagramText::Write(r.diagram);
        return SaveDiagramHelper::MakeRecordUtf8(entry, QDateTime::currentDateTime());
    };
    const auto whole = ImportDocument(*document, {}, &error);
    ASSERT_TRUE(whole);
    const qint64 bytes = recordOf(*whole).size();

    // Exactly the tree's own record fits.
    ImportOptions options;
    // The limit is inclusive: a record of exactly this many bytes must still be accepted.
    options.recordLimitBytes = bytes;
    const auto fitting = ImportDocument(*document, options, &error);
    ASSERT_TRUE(fitting) << error.toStdString();
    EXPECT_EQ(fitting->diagram.Persons.size(), 300);
    EXPECT_LE(recordOf(*fitting).size(), bytes);

    // Half of it is refused with our words, and the count said is about half the persons.
    options.recordLimitBytes = bytes / 2;
    EXPECT_FALSE(ImportDocument(*document, options, &error));
    // Anchored at both ends, so the whole wording is checked, and the number of persons that fit
    // is captured.
    static const QRegularExpression said(
        QStringLiteral("^the family tree of 300 persons is too large to be stored: a diagram holds at most about "
                       "(\\d+) persons like these$"));
    const auto match = said.match(error);
    ASSERT_TRUE(match.hasMatch()) << error.toStdString();
    const int fit = match.captured(1).toInt();
    // Half the bytes for 300 persons gives 150 in proportion. The estimate may lie a little above
    // that, up to 160, but not below.
    EXPECT_GE(fit, 150);
    EXPECT_LE(fit, 160) << fit;
}

// A long import is heard from in each of its long steps (the decoding of the bytes, the layout, the
// diagram text), the bar only ever moving on, and a stop asked in any of them is taken there.
TEST(GedcomImport, ProgressIsToldInEveryLongStepAndAStopIsTakenThere)
{
    const QByteArray text = relmap::testing::SyntheticGedcom(3000);
    struct Step
    {
        const char *name;
        double from, to; // of the whole import
    };
    // The bounds are shares of the whole import, so they have to be adjusted together with the
    // importer's division of its progress.
    const Step steps[] = {{"decoding", 0.0, 0.1}, {"layout", 0.66, 0.86}, {"diagram text", 0.9, 1.0}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        double last = 0;
        bool ordered = true, stopped = false;
        QString error;
        const auto imported = ImportBytes(text, QStringLiteral("tree.ged"), {}, &error, [&](double done) {
            // This line must run first, while last and stopped still hold the values of the
            // previous call. For the layout step a report of 0.5 goes on, 0.7 sets stopped and
            // returns false, and any call after that turns ordered false, even with a higher
            // number.
            ordered = ordered && done >= last && !stopped;
            last = done;
            stopped = done > step.from && done < step.to;
            return !stopped;
        });
        EXPECT_FALSE(imported);
        EXPECT_TRUE(stopped) << "no progress told in the step; last " << last;
        EXPECT_TRUE(ordered);
        // A stop has its own error text, which tells it apart from an import that failed.
        EXPECT_EQ(error, QStringLiteral("the import was cancelled"));
    }
    // Unstopped, it ends with the whole tree and a sketch of it.
    QString error;
    const auto imported =
        ImportBytes(text, QStringLiteral("tree.ged"), {}, &error, [](double) { return true; });
    ASSERT_TRUE(imported) << error.toStdString();
    EXPECT_TRUE(imported->entry.Image);
}

// The thumbnail an import gets before the editor has drawn it: each person where the records put it,
// in its colours, fitted into the square; nothing to draw gives no picture.
TEST(DiagramSketch, PersonsStandWhereTheRecordsPutThem)
{
    MyDiagram diagram;
    // Without persons the image is null, not a blank square.
    EXPECT_TRUE(SketchDiagram(diagram, QSize(256, 256)).isNull());
    MyPerson left, right;
    left.ID = "l", left.x = -900, left.y = 400, left.BackColor = Color(0.9f, 0.1f, 0.1f);
    right.ID = "r", right.x = 900, right.y = -400, right.BackColor = Color(0.1f, 0.2f, 0.9f);
    right.FatherID = "l";
    diagram.Persons = {left, right};
    const QImage sketch = SketchDiagram(diagram, QSize(256, 256));
    ASSERT_EQ(sketch.size(), QSize(256, 256));
    // The mean position of the pixels that have exactly this colour; blended edge pixels do not
    // count. With no such pixel it gives (-1, -1), which the checks for at least 0 catch.
    auto centre = [&](QRgb colour) {
        QPointF sum;
        int n = 0;
        for (int y = 0; y < sketch.height(); ++y)
            for (int x = 0; x < sketch.width(); ++x)
                if (sketch.pixel(x, y) == colour)
                    sum += QPointF(x, y), ++n;
        return n ? sum / n : QPointF(-1, -1);
    };
    const QPointF red = centre(QColor::fromRgbF(0.9f, 0.1f, 0.1f).rgb()), blue = centre(QColor::fromRgbF(0.1f, 0.2f, 0.9f).rgb());
    ASSERT_GE(red.x(), 0);
    ASSERT_GE(blue.x(), 0);
    EXPECT_LT(red.x(), blue.x());
    EXPECT_LT(red.y(), blue.y()) << "y up in the records, down in the picture";
    // The persons stand at -900 and 900, so their middle must fall on the middle of the picture,
    // 256 / 2 = 128, give or take 8 pixels.
    EXPECT_NEAR((red.x() + blue.x()) / 2, 128, 8);
}
