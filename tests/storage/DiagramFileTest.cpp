/*
 * Feeds byte strings to DiagramFile::Read and checks both outcomes. The input may be a whole
 * record made by SaveDiagramHelper or a bare diagram text, and a refusal must return nothing and
 * fill the error text.
 */
#include "storage/DiagramFile.h"
#include "model/JsonHelper.h"
#include "storage/SaveDiagramHelper.h"

#include <gtest/gtest.h>

using namespace relmap;

TEST(DiagramFile, RecordKeepsItsFieldsAndBareTextIsNamedAfterItsTitle)
{
    Diagram source;
    source.Name = QStringLiteral("record name");
    source.Category = Category::ComicAnimation;
    source.UserName = QStringLiteral("author");
    const auto fromRecord =
        DiagramFile::Read(SaveDiagramHelper::MakeJsonFromDiagram(source).toUtf8(), nullptr);
    ASSERT_TRUE(fromRecord);
    EXPECT_EQ(fromRecord->ID, source.ID);
    EXPECT_EQ(fromRecord->Name, source.Name);
    EXPECT_EQ(fromRecord->Category, Category::ComicAnimation);
    EXPECT_EQ(fromRecord->UserName, source.UserName);
    // source was given no diagram text, yet the entry read back must hold the same text
    // GenerateNewJson returns.
    EXPECT_EQ(fromRecord->DiagramJson, JsonHelper::GenerateNewJson());

    const QByteArray bare = QStringLiteral("{\"Config\":{\"Title\":\"相関図\"}}").toUtf8();
    const auto fromText = DiagramFile::Read(bare, nullptr);
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->Name, QStringLiteral("相関図"));
    EXPECT_EQ(fromText->DiagramJson, QString::fromUtf8(bare));
    // Bare text carries no identifier, so the entry must be given one of 32 characters.
    EXPECT_EQ(fromText->ID.size(), 32);
}

TEST(DiagramFile, UnreadableFilesAreRefused)
{
    const char *files[] = {
        "",
        "\xff\xfe{}",
        "[]",
        "{\"Config\":{\"Mode\":\"x\"}}",
        "{\"Groups\":[{\"PictureBase64\":\"!!\"}]}",
        "{\"Config\":{\"BackgroundBase64\":\"AAAA\"}}",
        "{\"DiagramJson\":\"{\\\"Persons\\\":7}\"}",
        "{\"DiagramJson\":5}",
    };
    // QByteArray(content) stops at the first zero byte, so a case must not contain one.
    for (const char *content : files) {
        QString error;
        EXPECT_FALSE(DiagramFile::Read(QByteArray(content), &error)) << content;
        EXPECT_FALSE(error.isEmpty()) << content;
    }
}
