/*
 * Checks that nodes hidden behind an open dialog's card stop being drawn, and are drawn again once
 * they move out or the dialog goes. A hundred nodes are opened, the help dialog is laid over them,
 * and the visibility of their graphics items is compared with the card's rectangle on the screen.
 * Hiding concerns drawing alone: the node objects stay active.
 */
#include "DialogsFixture.h"

#include "dialogs/DialogOcclusion.h"
#include "editor/EditorTags.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>

using namespace relmap;
using namespace relmap::test;

namespace {

class DialogOcclusionTest : public DialogsFixture
{
protected:
    std::vector<GameObject *> Nodes() { return GameObject::FindWithTag(EditorTags::ObjectsArea)->children(); }
    int Drawn()
    {
        int n = 0;
        for (GameObject *o : Nodes())
            n += o->nodeItem()->isVisible();
        return n;
    }
};

// Nodes wholly under the card stop drawing while the dialog is up, and only those.
TEST_F(DialogOcclusionTest, OnlyWhatTheCardCoversStopsDrawingWhileItIsUp)
{
    Open(PersonsText(100));
    const int all = Drawn();
    ASSERT_EQ(all, 100);
    GameObject *dialog = common()->OpenHelpDialog();
    // Hiding starts after the dialog has stood for a number of frames, so the test waits slightly
    // longer than that.
    Frames(DialogOcclusion::kSettleFrames + 2);
    const QRectF card = *dialog->Find("HelpCanvas")->screenRect();
    int hidden = 0;
    for (GameObject *o : Nodes()) {
        const QRectF drawn = o->nodeItem()->sceneBoundingRect();
        if (!o->nodeItem()->isVisible()) {
            ++hidden;
            EXPECT_TRUE(card.contains(drawn)) << o->name().toStdString();
        } else {
            // A node more than 60 pixels inside the card on all sides must be hidden. Visible
            // nodes nearer to the edge are accepted, which leaves room for a margin in the cover
            // test.
            EXPECT_FALSE(card.adjusted(60, 60, -60, -60).contains(drawn)) << o->name().toStdString();
        }
        // Still there for every look-up.
        EXPECT_TRUE(o->activeInHierarchy());
    }
    // Without these bounds the loop would also pass if nothing, or everything, were hidden.
    EXPECT_GT(hidden, 10);
    EXPECT_LT(hidden, all);
    EXPECT_EQ(common()->GetPersons().size(), 100u);

    // Panning the canvas under the dialog brings the covered nodes back as they move out.
    GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    GameObject *lines = GameObject::FindWithTag(EditorTags::LinesArea);
    area->SetLocalPosition(area->localPosition() + QPointF(2000, 0));
    lines->SetLocalPosition(lines->localPosition() + QPointF(2000, 0));
    Frames(1);
    EXPECT_EQ(Drawn(), all);

    dialog->Destroy();
    Frames(1);
    EXPECT_EQ(Drawn(), all);
}

TEST_F(DialogOcclusionTest, ANodeDeletedUnderTheDialogIsLeftAlone)
{
    Open(PersonsText(100));
    GameObject *dialog = common()->OpenHelpDialog();
    Frames(DialogOcclusion::kSettleFrames + 2);
    GameObject *gone = nullptr;
    for (GameObject *o : Nodes())
        if (!o->nodeItem()->isVisible())
            gone = o;
    ASSERT_TRUE(gone);
    // The node goes while it is hidden, so closing the dialog must cope with one that no longer
    // exists: 99 of 100 are drawn.
    gone->Destroy();
    Frames(1);
    dialog->Destroy();
    Frames(1);
    EXPECT_EQ(Drawn(), 99);
}

} // namespace
