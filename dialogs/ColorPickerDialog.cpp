/*
 * Builds the colour picker's objects and binds their events to the controller on the card. The
 * object names are part of the working: the controller finds its controls by paths such as
 * "Red/RedSlider" and tells the channels apart by how the names begin. The starting colour is
 * handed over right after the controller is made, and the swatches stay clear until it starts and
 * paints them. Controls pass their own object to the handlers, so one handler serves the three
 * sliders, another the inputs and a third the swatches.
 */
#include "dialogs/ColorPickerDialog.h"

#include "dialogs/ColorPalettes.h"
#include "dialogs/ColorPickerController.h"
#include "dialogs/DialogLook.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

#include <QImage>
#include <QPainter>

namespace relmap {

namespace {

using namespace DialogLook;

// Swatches of 80 in cells of 92 leave 12 between neighbours.
constexpr qreal kCell = 92;
constexpr qreal kSwatch = 80;

// One repeat of the chequered ground: two grey quarters on a diagonal over white, so copies join
// up without a seam.
TexturePtr checker()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 16, 16, QColor(0xcc, 0xcf, 0xd6));
    p.fillRect(16, 16, 16, 16, QColor(0xcc, 0xcf, 0xd6));
    // Painting has to end before the image is handed on.
    p.end();
    return Texture2D::FromImage(image);
}

// Checker and preview share place and size. The checker is made first and lies behind, so it shows
// through where the preview is transparent.
void buildPreview(GameObject *canvas)
{
    const QSizeF size(300, 160);
    const QPointF at(-310, 430);
    auto *back = Place(QStringLiteral("Checker"), canvas, size, at)->AddComponent<Image>(checker());
    back->SetTiled({32, 32});
    back->SetRaycastTarget(false);
    auto *preview = Place(QStringLiteral("Image"), canvas, size, at)->AddComponent<VectorShape>();
    preview->SetOutline(UiTheme::border(), 4);
    preview->SetRaycastTarget(false);
}

void buildSwatches(GameObject *canvas, ColorPickerController *picker)
{
    const QSizeF grid(kCell * ColorPalettes::kColumns, kCell * 3);
    const QPointF at(0, 158);
    // Slots and swatches are two separate layers because the controller takes the children of
    // "ColorTile" by index. A slot placed among them would shift the colours.
    GameObject *cellsBehind = Place(QStringLiteral("Slots"), canvas, grid, at);
    GameObject *tile = Place(QStringLiteral("ColorTile"), canvas, grid, at);
    for (int i = 0; i < ColorPalettes::kSwatches; ++i) {
        // Cell centres from the grid's centre, 10 to a row: entry 0 is at (-414, 92) and entry 29
        // at (414, -92). The integer division picks the row.
        const QPointF cell(-grid.width() / 2 + kCell * (i % ColorPalettes::kColumns + 0.5),
                           kCell - kCell * (i / ColorPalettes::kColumns));
        // The slot shows through an empty (transparent) swatch as an empty cell.
        auto *slot = Place(QStringLiteral("Slot"), cellsBehind, {kSwatch, kSwatch}, cell)
                         ->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
        slot->SetRoundness(16);
        slot->SetOutline(UiTheme::border(), 3);
        slot->SetRaycastTarget(false);
        GameObject *swatch = Place(QStringLiteral("Swatch%1").arg(i), tile, {kSwatch, kSwatch}, cell);
        // Starts clear; the controller's loadColor gives it its colour.
        swatch->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear())->SetRoundness(16);
        swatch->AddComponent<Button>()->AddListener([picker, swatch] { picker->General_OnClick(swatch); });
    }
}

// Builds one row of label, slider and input. name is the start of both control names, "Red" giving
// "RedSlider" and "RedInput", and must be one the controller's channelOf knows, or the row's
// handlers do nothing.
void buildChannel(GameObject *canvas, ColorPickerController *picker, const QString &name,
                  const QString &letter, Color tint, qreal y)
{
    GameObject *row = Place(name, canvas, {920, 110}, {0, y});
    Label(QStringLiteral("Label"), row, letter, {80, 100}, {-420, 0}, 48, tint, true);
    GameObject *sliderObject = Place(name + QStringLiteral("Slider"), row, {580, 70}, {-60, 0});
    auto *slider = sliderObject->AddComponent<Slider>(0, 255, 0);
    slider->SetRange(0, 255, true);
    slider->SetColors(tint, UiTheme::track());
    slider->AddListener([picker, sliderObject](double) { picker->General_OnValueChanged(sliderObject); });
    GameObject *inputObject = Place(name + QStringLiteral("Input"), row, {180, 96}, {360, 0});
    auto *input = inputObject->AddComponent<TextInput>();
    input->SetFontSize(40);
    input->SetCharacterLimit(6);
    input->AddEndEditListener(
        [picker, inputObject](const QString &) { picker->General_OnEndEdit(inputObject); });
}

} // namespace

GameObject *ColorPickerDialog::Make(Color c)
{
    GameObject *root = Layer(EditorTags::DialogColorPicker, kPickerOrder);
    GameObject *canvas = Card(QStringLiteral("ColorPickerCanvas"), root, {1000, 1320}, {0, 80});
    auto *picker = canvas->AddComponent<ColorPickerController>();
    // Must come before the controller starts, since Start puts this colour on the controls.
    picker->UpdateColor(c);

    Label(QStringLiteral("Title"), canvas, Localization::Text(QStringLiteral("ColorPickerTitle")), {920, 90},
          {0, 580}, 48, UiTheme::text(), true);
    buildPreview(canvas);
    QStringList palettes;
    // One option for each palette in index order, because the controller uses the dropdown's value
    // directly as the palette index.
    for (int i = 0; i < ColorPalettes::kCount; ++i)
        palettes << Localization::Text(QStringLiteral("ColorPalette%1").arg(i));
    auto *palette = Place(QStringLiteral("ColorPalette"), canvas, {580, 100}, {170, 430})
                        ->AddComponent<Dropdown>(palettes);
    // The index passed in is left unused; the handler reads the dropdown itself.
    palette->AddListener([picker](int) { picker->ColorPalette_OnValueChanged(); });
    // The grid is 276 high around 158, so it spans 20 to 296. That fits between the preview's
    // lower edge at 350 and the red row's upper edge at -15; a change to kCell has to respect
    // both.
    buildSwatches(canvas, picker);
    // Rows of 110 set 120 apart leave 10 between them.
    buildChannel(canvas, picker, QStringLiteral("Red"), QStringLiteral("R"), {0.86f, 0.22f, 0.24f}, -70);
    buildChannel(canvas, picker, QStringLiteral("Green"), QStringLiteral("G"), {0.2f, 0.66f, 0.33f}, -190);
    buildChannel(canvas, picker, QStringLiteral("Blue"), QStringLiteral("B"), {0.23f, 0.42f, 0.9f}, -310);
    // Clearing only changes the colour and leaves the picker open; the close button is what
    // reports it.
    TextButton(QStringLiteral("ClearButton"), canvas, Localization::Text(QStringLiteral("ColorClear")),
               {420, 120}, {-230, -520}, ButtonKind::Soft, [picker] { picker->ClearColor_OnClick(); });
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("DialogDone")),
               {420, 120}, {230, -520}, ButtonKind::Accent, [picker] { picker->Close_OnClick(); });
    return root;
}

} // namespace relmap
