/*
 * Sends family trees from GEDCOM to a diagram, out to GEDCOM and back in, and checks that persons,
 * links and relations survive. Whole diagrams are compared through FamilyShape, so the two imports
 * need not agree in everything they hold. One test builds its diagram by hand to check the
 * exported text itself. The last one repeats the trip through the command line program, where the
 * diagrams pass between separate processes through a shared data folder.
 */
#include "interchange/GedcomExport.h"
#include "interchange/GedcomImport.h"
#include "interchange/GedcomReader.h"
#include "model/DiagramText.h"
#include "tests/interchange/FamilyShape.h"
#include "tests/interchange/SyntheticTree.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace relmap;
using namespace relmap::gedcom;
using relmap::testing::FamilyShape;

namespace {

// No title is set in the options, so a title in the imported diagram has to come from the text.
// The list of skipped parts is dropped here; a failure gives an empty diagram.
MyDiagram ImportText(const QByteArray &bytes, const QString &folder = {})
{
    QString error;
    const auto document = GedcomReader::Read(bytes, &error);
    EXPECT_TRUE(document) << error.toStdString();
    ImportOptions options;
    options.pictureFolder = folder;
    const auto result = document ? ImportDocument(*document, options, &error) : std::nullopt;
    EXPECT_TRUE(result) << error.toStdString();
    return result ? result->diagram : MyDiagram{};
}

// Returns void because ASSERT_TRUE needs it; a failure ends this helper but not the test that
// called it. The file is closed when the function returns, so another process can then read it
// whole.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// ANSEL bytes for the diacritics are put in after: a raw string keeps "\\xE2" as text.
const QByteArray kTwoWivesText = R"(0 HEAD
1 CHAR ANSEL
0 @I1@ INDI
1 NAME Jos\xE2e /P\xE8ohl/
1 FAMS @F2@
1 FAMS @F1@
0 @I2@ INDI
1 NAME First
1 FAMS @F1@
0 @I3@ INDI
1 NAME Second
1 FAMS @F2@
1 ASSO @I4@
2 RELA Mentor of
0 @I4@ INDI
1 NAME Child
1 NOTE A note long enough to be cut into pieces: 0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789
2 CONT @ the end
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
0 TRLR
)";
// Turns the four characters \xE2 into one byte, giving Jos E2 e for José and P E8 ohl for Pöhl.
// The father's FAMS lines name F2 before F1 while the family records stand the other way round, so
// losing his own order of marriages would show.
const QByteArray kTwoWives = QByteArray(kTwoWivesText).replace("\\xE2", "\xE2").replace("\\xE8", "\xE8");

} // namespace

TEST(GedcomRoundTrip, ImportExportImportKeepsPersonsLinksRelationsAndPlaces)
{
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"two wives, ANSEL, long note", kTwoWives},
        {"generated, 400 persons", relmap::testing::SyntheticGedcom(400)},
    };
    for (const auto &[label, bytes] : cases) {
        SCOPED_TRACE(label);
        const MyDiagram first = ImportText(bytes);
        const ExportResult exported = WriteGedcom(first, QStringLiteral("Title"), QStringLiteral("media"));
        // The literal is split after the mark because the 0 of "0 HEAD" would otherwise be read as
        // part of the last escape.
        EXPECT_TRUE(exported.text.startsWith("\xEF\xBB\xBF" "0 HEAD\n"));
        // Allows 255 characters of up to three UTF-8 bytes, 765 bytes in all. The long note
        // therefore has to be cut and joined again on import.
        for (const QByteArray &line : exported.text.split('\n'))
            EXPECT_LE(line.size(), 255 * 3) << line.toStdString();
        const MyDiagram second = ImportText(exported.text);
        EXPECT_EQ(second.Config.Title, QStringLiteral("Title"));
        EXPECT_TRUE(FamilyShape::Of(first) == FamilyShape::Of(second));
        // A second export must match the first byte for byte, so ids and order have to settle
        // after one trip. The source text cannot serve for this comparison, as it may be in
        // another character set.
        EXPECT_EQ(WriteGedcom(second, QStringLiteral("Title"), QStringLiteral("media")).text, exported.text);
    }
}

TEST(GedcomRoundTrip, ExportCountsSpouseLinksFromEitherSideAndSaysWhatItLeavesOut)
{
    MyDiagram d;
    for (const char *id : {"a", "b", "c", "d"}) {
        MyPerson p;
        p.ID = QLatin1String(id);
        p.Name = QStringLiteral("P ") + QLatin1String(id);
        d.Persons.push_back(p);
    }
    // Persons a to d become I1 to I4. The link from a to b makes one family, and a as mother of
    // both c and d makes another, so two FAM records are expected, not three.
    d.Persons[0].SpouseID = QStringLiteral("b"); // one-sided
    d.Persons[2].MotherID = QStringLiteral("a"); // a one-parent family
    d.Persons[3].MotherID = QStringLiteral("a");
    MyRelation three;
    three.Persons = {{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}};
    // A relation of three persons and a group are the two things reported as left out below.
    d.Relations.push_back(three);
    d.Groups.push_back(MyGroup{});
    const ExportResult exported = WriteGedcom(d, {}, QStringLiteral("media"));
    const QString text = QString::fromUtf8(exported.text);
    // The leading space and the line end keep FAMS and FAMC lines out of the count.
    EXPECT_EQ(text.count(QStringLiteral(" FAM\n")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n")));
    EXPECT_EQ(exported.skipped.size(), 2);
    const MyDiagram back = ImportText(exported.text);
    // The link was set on a alone; after the trip it is there on both sides.
    EXPECT_EQ(back.Persons[1].SpouseID, back.Persons[0].ID);
    EXPECT_EQ(back.Persons[0].SpouseID, back.Persons[1].ID);
    EXPECT_EQ(back.Persons[3].MotherID, back.Persons[0].ID);
}

TEST(GedcomRoundTrip, ThroughTheCommandLineWithPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    QImage photo(40, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(dir.filePath(QStringLiteral("face.jpg"))));
    QByteArray tree = kTwoWives;
    // Gives the second person a picture by a relative name, which is looked for beside family.ged.
    tree.replace("1 NAME First\n", "1 NAME First\n1 OBJE\n2 FILE face.jpg\n");
    WriteFile(dir.filePath(QStringLiteral("family.ged")), tree);
    WriteFile(dir.filePath(QStringLiteral("broken.txt")), "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xFF\n");

    // Runs the program to its end before reading the output, and returns the exit code for the
    // caller to judge. Standard output is trimmed because the printed id is used as an argument
    // later.
    auto cli = [&](const QStringList &arguments, QString *out = nullptr, QString *err = nullptr) {
        QProcess process;
        process.start(QStringLiteral(RELMAP_CLI), QStringList{"--data-dir", data} + arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        if (out)
            *out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    };
    QString id, err;
    ASSERT_EQ(cli({"import", dir.filePath(QStringLiteral("family.ged"))}, &id, &err), 0) << err.toStdString();
    ASSERT_EQ(id.size(), 32);
    // This call has to come before the folder is made, as it expects the export to fail and not to
    // create it.
    ASSERT_EQ(cli({"export-gedcom", id, dir.filePath(QStringLiteral("out/copy.ged"))}, nullptr, &err), 1)
        << "a missing folder is an error";
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    ASSERT_EQ(cli({"export-gedcom", id, dir.filePath(QStringLiteral("out/copy.ged"))}, nullptr, &err), 0)
        << err.toStdString();
    // The media folder takes its name from the exported file, and the picture takes the id of its
    // person.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/copy_media/I2.png"))));
    QString again;
    ASSERT_EQ(cli({"import", dir.filePath(QStringLiteral("out/copy.ged"))}, &again, &err), 0) << err.toStdString();

    // A file that is GEDCOM by its first line is read as one, whatever its name.
    EXPECT_EQ(cli({"import", dir.filePath(QStringLiteral("broken.txt"))}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("line 4: the bytes are not valid UTF-8"))) << err.toStdString();

    // Fetches a stored diagram through the show command. DiagramJson is turned back into text
    // because DiagramText::Read takes a string.
    auto diagramOf = [&](const QString &which) {
        QString shown;
        cli({"show", which}, &shown);
        const auto json = nlohmann::json::parse(shown.toStdString(), nullptr, false);
        MyDiagram d;
        QString error;
        EXPECT_TRUE(DiagramText::Read(QString::fromStdString(json["DiagramJson"].dump()), &d, &error))
            << error.toStdString();
        return d;
    };
    const MyDiagram first = diagramOf(id), second = diagramOf(again);
    ASSERT_EQ(first.Persons.size(), 4);
    EXPECT_EQ(first.Persons[0].Name, QStringLiteral("José Pöhl"));
    EXPECT_FALSE(first.Persons[1].PictureBase64.isEmpty());
    EXPECT_TRUE(FamilyShape::Of(first) == FamilyShape::Of(second));

    // Arranging again keeps everything but the places.
    EXPECT_EQ(cli({"arrange", QStringLiteral("0123")}, nullptr, &err), 1);
    ASSERT_EQ(cli({"arrange", again}, nullptr, &err), 0) << err.toStdString();
    // The shape before is taken from the copy read earlier, since arrange changes the stored
    // diagram. Persons and relations are compared one by one because the whole shape would include
    // the places.
    FamilyShape arranged = FamilyShape::Of(diagramOf(again)), before = FamilyShape::Of(second);
    EXPECT_TRUE(arranged.persons == before.persons && arranged.relations == before.relations);
}
