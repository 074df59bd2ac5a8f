/*
 * Builds the chooser as a tree of objects on one card: a title, a captioned grid of sheets, a
 * captioned grid of patterns and two buttons along the bottom. The controller is added to the card
 * before the grids, because the button listeners capture its pointer. The names and tags given
 * here are what the controller works from: it gathers the picture buttons by tag and derives the
 * resource to load from the button's name. No picture is loaded while building; the images start
 * without a texture and the controller fills them over later frames.
 */
#include "dialogs/BackgroundDialogs.h"

#include "dialogs/BackgroundOtherDialogController.h"
#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/DialogLook.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap {

namespace {

using namespace DialogLook;

constexpr int kColumns = 5;
constexpr qreal kCellWidth = 184;
const QSizeF kSheetCell(kCellWidth, 232), kSheetPicture(156, 208);
const QSizeF kPatternCell(kCellWidth, 184), kPatternPicture(160, 160);

// One row-major grid of picture buttons below its section's caption; returns the grid's height.
qreal buttonGrid(GameObject *canvas, BackgroundOtherDialogController *chooser, const QString &name,
                 const QStringList &suffixes, const QString &prefix, const QString &tag, QSizeF cell,
                 QSizeF picture, qreal top, bool tiled)
{
    // Rounds up so that a last, partly filled row still gets its height: 7 suffixes give (7 + 4) /
    // 5 = 2 rows, an empty list gives 0.
    const int rows = (int(suffixes.size()) + kColumns - 1) / kColumns;
    const QSizeF size(cell.width() * kColumns, cell.height() * rows);
    // Positions are centres with y pointing up, so the grid's centre lies half its height below
    // the top edge passed in.
    GameObject *grid = Place(name, canvas, size, {0, top - size.height() / 2});
    for (int i = 0; i < int(suffixes.size()); ++i) {
        // The centre of cell i, measured from the grid's centre. The grid is 5 * 184 = 920 wide,
        // so column 0 sits at 92 - 460 = -368 and column 4 at 368. The integer division i /
        // kColumns picks the row, with row 0 at the top.
        const QPointF at(cell.width() * (i % kColumns + 0.5) - size.width() / 2,
                         size.height() / 2 - cell.height() * (i / kColumns + 0.5));
        // The suffix has to stay in the name, since the controller turns the name back into a
        // resource. Taking 14 off the cell leaves that much space between neighbours.
        GameObject *button = Place(prefix + suffixes[i], grid, cell - QSizeF(14, 14), at);
        button->SetTag(tag);
        auto *back = button->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
        back->SetRoundness(20);
        back->SetOutline(UiTheme::border(), 3);
        auto *b = button->AddComponent<Button>();
        b->SetTargetGraphic(back);
        // Passes the button itself, so one handler serves the whole grid.
        b->AddListener([chooser, button] { chooser->Image_OnClick(button); });
        // Clear until its picture is loaded.
        auto *image = Place(QStringLiteral("Image"), button, picture, {0, 0})
                          ->AddComponent<Image>(TexturePtr(), Color::clear());
        // Keeps the picture from taking the clicks meant for the button under it.
        image->SetRaycastTarget(false);
        // A pattern shows a few of its repeats, as the canvas will.
        if (tiled)
            image->SetTiled(picture / 2);
    }
    return size.height();
}

} // namespace

GameObject *BackgroundDialogs::MakeChooser()
{
    GameObject *root = Layer(EditorTags::DialogBackgroundOther, kDialogOrder + 1);
    GameObject *canvas = Card(QStringLiteral("BackgroundOtherCanvas"), root, {1000, 1420}, {0, 230});
    auto *chooser = canvas->AddComponent<BackgroundOtherDialogController>();
    // The running upper edge of what is placed next, from the card's centre. The card is 1420
    // high, so its own edge is at 710 and the content starts 20 below it.
    qreal top = 690;
    Label(QStringLiteral("Title"), canvas, Localization::Text(QStringLiteral("BackgroundOtherTitle")),
          {920, 90}, {0, top - 45}, 48, UiTheme::text(), true);
    top -= 110;
    Label(QStringLiteral("SheetsCaption"), canvas, Localization::Text(QStringLiteral("BackgroundSheets")),
          {920, 60}, {0, top - 30}, 36, UiTheme::textSoft(), true, Qt::AlignLeft | Qt::AlignVCenter);
    top -= 70;
    // The grids grow with their lists while the bottom buttons stay put, with their upper edge at
    // -560. Two rows of sheets take top from 510 to 46 and let the patterns start at -44, which
    // leaves room for two rows of 184.
    top -= buttonGrid(canvas, chooser, QStringLiteral("Sheets"), BuiltInBackgrounds::SheetSuffixes(),
                      QStringLiteral("ImageSheet"), BackgroundOtherDialogController::kSheetTag, kSheetCell,
                      kSheetPicture, top, false);
    top -= 20;
    Label(QStringLiteral("PatternsCaption"), canvas, Localization::Text(QStringLiteral("BackgroundPatterns")),
          {920, 60}, {0, top - 30}, 36, UiTheme::textSoft(), true, Qt::AlignLeft | Qt::AlignVCenter);
    top -= 70;
    buttonGrid(canvas, chooser, QStringLiteral("Patterns"), BuiltInBackgrounds::ParticleSuffixes(),
               QStringLiteral("ImageParticle"), BackgroundOtherDialogController::kParticleTag, kPatternCell,
               kPatternPicture, top, true);
    BusyPill(canvas, {0, 100});
    TextButton(QStringLiteral("NothingButton"), canvas, Localization::Text(QStringLiteral("BackgroundNothing")),
               {420, 120}, {-230, -620}, ButtonKind::Soft, [chooser] { chooser->Nothing_OnClick(); });
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("Close")), {420, 120},
               {230, -620}, ButtonKind::Soft, [chooser] { chooser->Close_OnClick(); });
    return root;
}

} // namespace relmap
