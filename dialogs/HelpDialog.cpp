/*
 * Builds the help dialog's object tree and ties it to its controller. Make creates the layer, adds
 * a HelpDiagramController to it, then fills the controller's pointers while it lays out the card.
 * Title, text and picture stay empty here, because the controller's ShowPage fills them from Start
 * on. The buttons call back into the same controller.
 */
#include "dialogs/HelpDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/HelpDiagramController.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap {

namespace {
using namespace DialogLook;
}

GameObject *HelpDialog::Make()
{
    GameObject *root = Layer(EditorTags::DialogHelp, kDialogOrder);
    // Added before the widgets, as the lines below store them in it and the buttons' handlers
    // capture it.
    auto *help = root->AddComponent<HelpDiagramController>();
    GameObject *canvas = Card(QStringLiteral("HelpCanvas"), root, {980, 1320}, {0, 60});

    help->_title =
        Label(QStringLiteral("Title"), canvas, QString(), {880, 100}, {0, 560}, 50, UiTheme::text(), true);
    help->_title->SetFitWidth(true, 30);
    GameObject *picture = Place(QStringLiteral("Picture"), canvas, {240, 240}, {0, 340});
    help->_picture = picture->AddComponent<Image>();
    help->_picture->SetRaycastTarget(false);
    help->_body = Label(QStringLiteral("Body"), canvas, QString(), {860, 560}, {0, -90}, 40, UiTheme::text(),
                        false, Qt::AlignLeft | Qt::AlignTop);
    help->_body->SetWrap(true);
    help->_body->SetLineSpacing(1.2);

    const int pages = int(HelpDiagramController::Pages().size());
    GameObject *dots = Place(QStringLiteral("Dots"), canvas, {40.0 * pages, 24}, {0, -420});
    for (int i = 0; i < pages; ++i) {
        // Centres the row on its parent, 40 units from dot to dot: with six pages the offsets run
        // from -100 to 100.
        GameObject *dot =
            Place(QStringLiteral("Dot%1").arg(i), dots, {18, 18}, {40.0 * i - 20.0 * (pages - 1), 0});
        dot->AddComponent<VectorShape>(ShapeType::Ellipse, UiTheme::border())->SetRaycastTarget(false);
        // Kept in page order, since ShowPage colours the dot whose index equals the page.
        help->_dots.push_back(dot);
    }
    // Three buttons 280 wide, centred at -310, 0 and 310, leave gaps of 30 and end at 450 on
    // either side, inside the card's half width of 490.
    help->_prev =
        TextButton(QStringLiteral("PrevButton"), canvas, Localization::Text(QStringLiteral("HelpPrev")),
                   {280, 120}, {-310, -540}, ButtonKind::Soft, [help] { help->Prev_OnClick(); });
    // Not stored in the controller: unlike back and next, this button is shown on every page.
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("Close")), {280, 120},
               {0, -540}, ButtonKind::Soft, [help] { help->Close_OnClick(); });
    help->_next =
        TextButton(QStringLiteral("NextButton"), canvas, Localization::Text(QStringLiteral("HelpNext")),
                   {280, 120}, {310, -540}, ButtonKind::Accent, [help] { help->Next_OnClick(); });
    return root;
}

} // namespace relmap
