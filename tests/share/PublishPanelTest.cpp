/*
 * Checks that a picture composed for publishing follows the chosen options without leaving a trace
 * in the open diagram, and that those options are remembered for each diagram. The helper starts a
 * composition, confirms that saving is blocked meanwhile, and runs frames until the picture has
 * come through the callback. The tests then compare it with the ordinary export and look at the
 * document again.
 */
#include "ShareFixture.h"

#include "editor/DiagramEdits.h"
#include "share/DiagramExport.h"
#include "share/PublishPanel.h"

namespace relmap {
namespace {

const std::vector<TestPerson> kFamily = {{"a", "Alice Smith", -200, 300, QColor(230, 60, 60)},
                                         {"b", "Bob Smith", 250, -100, QColor(60, 200, 90), true}};

class PublishPanelTest : public ShareFixture
{
protected:
    QImage ComposePublished(const PublishOptions &options)
    {
        QImage got;
        // The callback writes into a local by reference, so it has to run within the three frames
        // below; otherwise a null image is returned.
        PublishPanel::ComposePublished(*share(), options, [&got](const QImage &picture, const QString &error) {
            EXPECT_FALSE(picture.isNull()) << error.toStdString();
            got = picture;
        });
        EXPECT_TRUE(controller()->savingBlocked()) << "the copy on the canvas is never stored";
        Frames(3);
        return got;
    }
};

// The picture shows the published copy; the canvas, the document and saving come back as they were.
TEST_F(PublishPanelTest, ThePictureIsDrawnFromThePublishedCopyAndTheDiagramStaysAsItWas)
{
    // Margin print keeps the whole canvas, 40 units of 40 pixels or 1600 a side, so the sizes
    // match whatever the options hide.
    OpenDrawn(DiagramText({40, 40}, kFamily, true));
    const DiagramDocument before = common()->edits().document();
    const QImage whole = DiagramExport::Compose();
    ASSERT_FALSE(whole.isNull());

    for (const PublishOptions options : {PublishOptions{true, false}, PublishOptions{false, true}}) {
        const QImage published = ComposePublished(options);
        EXPECT_EQ(published.size(), whole.size());
        EXPECT_NE(published, whole) << options.hidePrivate << options.initials;
        EXPECT_TRUE(common()->edits().document() == before);
        EXPECT_FALSE(controller()->savingBlocked());
        EXPECT_EQ(common()->edits().document().person("a")->Name, QStringLiteral("Alice Smith"));
    }
    Frames(2);
    EXPECT_EQ(DiagramExport::Compose(), whole) << "the canvas is drawn as before";
    EXPECT_EQ(ComposePublished({}), whole) << "nothing hidden: the diagram's own picture";
}

TEST_F(PublishPanelTest, ChoicesAreRememberedPerDiagramWithPrivacyOnForFamilyTrees)
{
    // Nothing is stored for d1 yet, so the answer depends on the mode; once stored, the choice
    // wins over the family tree's default.
    EXPECT_EQ(PublishPanel::Remembered("d1", DiagramMode::FamilyTree), (PublishOptions{true, false}));
    EXPECT_EQ(PublishPanel::Remembered("d1", DiagramMode::CorrelationDiagram), (PublishOptions{false, false}));
    PublishPanel::Remember("d1", {false, true});
    EXPECT_EQ(PublishPanel::Remembered("d1", DiagramMode::FamilyTree), (PublishOptions{false, true}));
    EXPECT_EQ(PublishPanel::Remembered("d2", DiagramMode::FamilyTree), (PublishOptions{true, false}));
}

} // namespace
} // namespace relmap
