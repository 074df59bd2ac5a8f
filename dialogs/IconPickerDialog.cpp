/*
 * Lays out the icon picker: a title, a grid with one button per built-in icon, a busy pill and a
 * close button. No picture is loaded here. The controller on the card later finds the buttons by
 * their tag and works out each picture from the button's name, so both must be set as the
 * controller expects.
 */
#include "dialogs/IconPickerDialog.h"

#include "dialogs/BuiltInIcons.h"
#include "dialogs/DialogLook.h"
#include "dialogs/IconPickerController.h"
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
// Buttons are 108 wide, which leaves 12 between neighbours.
constexpr qreal kCell = 120;
} // namespace

GameObject *IconPickerDialog::Make()
{
    GameObject *root = Layer(QStringLiteral("DialogIconPicker"), kPickerOrder);
    GameObject *canvas = Card(QStringLiteral("IconPickerCanvas"), root, {1040, 1560}, {0, -30});
    // Added before the grid because the buttons' handlers capture it; its Start has to run after
    // the grid is complete, as it collects the buttons only once.
    auto *picker = canvas->AddComponent<IconPickerController>();
    Label(QStringLiteral("Title"), canvas, Localization::Text(QStringLiteral("IconPickerTitle")), {960, 90},
          {0, 700}, 48, UiTheme::text(), true);

    const QStringList &suffixes = BuiltInIcons::Suffixes();
    // Rounds up, so a last row that is only partly filled still counts: 17 icons in 8 columns
    // would give (17 + 7) / 8 = 3 rows.
    const int rows = (int(suffixes.size()) + kColumns - 1) / kColumns;
    GameObject *grid = Place(QStringLiteral("Icons"), canvas, {kCell * kColumns, kCell * rows}, {0, 20});
    for (int i = 0; i < int(suffixes.size()); ++i) {
        // Positions count from the grid's centre with y up, so the first cell's centre lies 60 in
        // from the left edge and 60 below the top. Rows fill from left to right, then downwards.
        const QPointF cell(kCell * (i % kColumns + 0.5) - grid->size().width() / 2,
                           grid->size().height() / 2 - kCell * (i / kColumns + 0.5));
        // The name is data: the controller derives the icon's resource from it, so a renamed
        // button would lose its picture.
        GameObject *button = Place(QStringLiteral("Button") + suffixes[i], grid, {108, 108}, cell);
        // Without this tag the controller would not collect the button, and its image would stay
        // clear.
        button->SetTag(IconPickerController::kButtonTag);
        auto *back = button->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
        back->SetRoundness(22);
        auto *b = button->AddComponent<Button>();
        b->SetTargetGraphic(back);
        b->AddListener([picker, button] { picker->General_OnClick(button); });
        // Clear until its picture is loaded, so no blank square shows meanwhile.
        Place(QStringLiteral("Image"), button, {96, 96}, {0, 0})
            ->AddComponent<Image>(TexturePtr(), Color::clear())
            ->SetRaycastTarget(false);
    }
    // BusyPill names its object "Loading", the name under which the controller looks it up below
    // the card to show and hide it.
    BusyPill(canvas, {0, 20});
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("Close")), {420, 120},
               {0, -690}, ButtonKind::Soft, [picker] { picker->Close_OnClick(); });
    return root;
}

} // namespace relmap
