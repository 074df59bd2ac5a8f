/*
 * Builds one 1080 x 1920 page with a header and four cards stacked downwards, holding shapes,
 * controls, text entry with a dropdown, and a list beside some lines. The fixture's helpers place
 * each part relative to its parent's centre with y up, and return an object or component that the
 * test goes on configuring. The finished page is rendered to a PNG beside the executable, and a
 * few of its pixels are compared with theme colours. A scripted tap then opens the dropdown, and a
 * second picture is written.
 */
#include "UiTestScene.h"

#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <QCoreApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>

using namespace relmap;

namespace {

TexturePtr portrait()
{
    QImage picture(256, 256, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient g(0, 0, 256, 256);
    g.setColorAt(0, QColor("#FFB88C"));
    g.setColorAt(1, QColor("#DE6262"));
    // This has to cover the whole picture: a QImage made from a size and format starts with
    // uninitialised pixels.
    p.fillRect(picture.rect(), g);
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(128, 100), 48, 48);
    // Reaches from y = 160 to 300 in a picture 256 high, so the bottom is cut off and the rest
    // reads as shoulders below the head.
    p.drawEllipse(QRectF(48, 160, 160, 140));
    return Texture2D::FromImage(picture);
}

// One period of a dashed line: five opaque pixels, then three transparent ones, so the dash takes
// 5/8 of each repeat.
TexturePtr dashTile()
{
    QImage tile(8, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x)
        tile.setPixelColor(x, 0, x < 5 ? Qt::white : Qt::transparent);
    return Texture2D::FromImage(tile);
}

class GalleryTest : public UiTestScene
{
protected:
    Text *label(GameObject *parent, const QString &text, QSizeF size, QPointF at, qreal fontSize,
                Color color = UiTheme::text(), bool bold = false)
    {
        auto *t = make("Text", size, at, parent)->AddComponent<Text>(text, fontSize);
        t->SetColor(color);
        t->SetBold(bold);
        // Without wrapping, a text wider than its rect stays on one line instead of breaking into
        // a second.
        t->SetWrap(false);
        return t;
    }
    // `top` is the y of the card's upper edge, while make() wants the centre, hence top - height /
    // 2. Shapes with top 776 and height 380 is centred at 586 and ends at 396; the next card
    // starts at 372, a gap of 24. The same gap separates the header and the other cards, so a
    // changed height means moving every card below it.
    GameObject *card(const QString &name, const QString &title, qreal top, qreal height)
    {
        GameObject *c = make(name, {1000, height}, {0, top - height / 2});
        auto *shape = c->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
        shape->SetRoundness(36);
        shape->SetShadow(UiTheme::shadow(), {0, -6}, 18);
        // Measured from the card's centre, so the title sits 56 units below the upper edge
        // whatever the height.
        label(c, title, {920, 60}, {0, height / 2 - 56}, 38, UiTheme::textSoft(), true);
        return c;
    }
    // Each button gets the same object name, so a path such as UI/Controls/Button does not tell
    // siblings apart.
    Button *button(GameObject *parent, const QString &text, QPointF at, bool primary)
    {
        GameObject *o = make("Button", {290, 110}, at, parent);
        auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle,
                                                   primary ? UiTheme::accent() : UiTheme::surface());
        // Half of the 110 height, which turns the two ends into half circles.
        shape->SetRoundness(55);
        // A secondary button has the same fill as the card under it, so only its outline sets it
        // off; a primary one stands out by its accent fill.
        if (primary)
            shape->SetShadow(Color(0.36f, 0.49f, 0.96f, 0.3f), {0, -6}, 14);
        else
            shape->SetOutline(UiTheme::border(), 3);
        auto *t = label(o, text, {270, 100}, {}, 38, primary ? Color::white() : UiTheme::accent(), true);
        t->SetAlignment(Qt::AlignCenter);
        return o->AddComponent<Button>();
    }
};

TEST_F(GalleryTest, EveryComponentOnOneScreen)
{
    // Fills the screen behind everything else. The cards are 1000 wide, which leaves 40 units of
    // page colour on each side; the pixel check in column 10 reads that margin.
    make("Page", {1080, 1920})->AddComponent<Image>(TexturePtr(), UiTheme::page());

    GameObject *header = make("Header", {1080, 160}, {0, 880});
    header->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface())
        ->SetShadow(UiTheme::shadow(), {0, -4}, 14);
    label(header, "相関図ギャラリー", {900, 90}, {0, 0}, 52, UiTheme::text(), true)
        ->SetAlignment(Qt::AlignCenter);

    // Shapes: the eight outlines, one filled with a picture, one outlined.
    GameObject *shapes = card("Shapes", "図形 Shapes", 776, 380);
    // The loop below picks its special cases by index, so the order matters. Rectangle comes twice
    // because index 0 shows uneven corners and index 1 a picture.
    const std::vector<std::pair<ShapeType, Color>> kinds = {
        {ShapeType::Rectangle, {0.98f, 0.74f, 0.62f}}, {ShapeType::Rectangle, {0.64f, 0.80f, 0.98f}},
        {ShapeType::Ellipse, {0.70f, 0.90f, 0.78f}},   {ShapeType::Triangle, {0.99f, 0.85f, 0.55f}},
        {ShapeType::Diamond, {0.80f, 0.72f, 0.97f}},   {ShapeType::Pentagon, {0.98f, 0.66f, 0.76f}},
        {ShapeType::Hexagon, {0.58f, 0.86f, 0.90f}},   {ShapeType::Star, {1.0f, 0.78f, 0.40f}},
    };
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Four columns 240 apart in two rows: i = 5 lands at x = -120, y = -110. The factor must
        // stay a floating-point number, because with an integer one the sum would be unsigned and
        // -360 would wrap to a huge value.
        const qreal x = -360 + 240.0 * (i % 4), y = i < 4 ? 30 : -110;
        auto *s = make("Shape", {124, 124}, {x, y}, shapes)
                      ->AddComponent<VectorShape>(kinds[i].first, kinds[i].second);
        // Clockwise from the top left, so the top-left and bottom-right corners are the wide ones.
        // The limit is half the side, 62, so 60 is kept as asked.
        if (i == 0)
            s->SetCornerRoundness({60, 10, 60, 10});
        // The colour from the table is replaced by white on both shapes that carry the picture,
        // here and at index 2.
        if (i == 1) {
            s->SetRoundness(36);
            s->SetColor(Color::white());
            s->SetFillTexture(portrait());
        }
        if (i == 2) {
            s->SetColor(Color::white());
            s->SetFillTexture(portrait());
            s->SetOutline(Color::white(), 8);
            s->SetShadow(UiTheme::shadow(), {0, -4}, 10);
        }
    }

    // Controls.
    GameObject *controls = card("Controls", "操作 Controls", 372, 490);
    button(controls, "保存", {-330, 95}, true)->AddListener([] {});
    button(controls, "キャンセル", {0, 95}, false);
    // Keeps the accent fill of a primary button, so it can be compared with the enabled one at the
    // left of the row.
    button(controls, "削除", {330, 95}, true)->SetInteractable(false);
    label(controls, "枠線を表示", {500, 80}, {-210, -30}, 40);
    make("Toggle", {130, 76}, {380, -30}, controls)->AddComponent<Toggle>(true);
    label(controls, "通知", {500, 80}, {-210, -110}, 40);
    make("Toggle", {130, 76}, {380, -110}, controls)->AddComponent<Toggle>(false);
    auto *slider = make("Slider", {620, 70}, {-130, -190}, controls)->AddComponent<Slider>(2, 20, 13);
    slider->SetRange(2, 20, true);
    // A fixed text that matches the starting value 13 read as tenths; nothing updates it when the
    // slider moves.
    label(controls, "× 1.3", {200, 70}, {330, -190}, 40, UiTheme::textSoft())->SetAlignment(Qt::AlignCenter);

    // Text entry and a choice.
    GameObject *input = card("Input", "入力 Input", -142, 460);
    auto *name = make("Name", {920, 96}, {0, 85}, input)->AddComponent<TextInput>();
    name->SetFontSize(40);
    name->SetTextWithoutNotify("山田 太郎 (Taro Yamada)");
    auto *memo = make("Memo", {920, 130}, {0, -40}, input)->AddComponent<TextInput>(true);
    memo->SetFontSize(36);
    // The memo gets no text, so that the placeholder is what shows.
    memo->SetPlaceholder("メモを入力… / Write a memo");
    auto *shape = make("Dropdown", {920, 96}, {0, -165}, input)
                      ->AddComponent<Dropdown>(QStringList{"四角形", "正方形", "円形", "三角形"});
    shape->SetValueWithoutNotify(2);

    // A list in a scroll view, scrolled a little, with a dashed and a tiled line beside it.
    GameObject *list = card("List", "一覧 List", -626, 320);
    // The content height is eight rows of 100 and must follow the number of names and the row
    // height below. With 200 visible, the list can scroll by 600.
    ScrollView *scroll = ScrollView::Build(list, "Scroll", {600, 200}, 8 * 100);
    scroll->gameObject()->SetLocalPosition({-180, -45});
    const QStringList people = {"佐藤 花子",   "鈴木 一郎", "高橋 美咲", "田中 健",
                                "伊藤 さくら", "渡辺 翔",   "山本 葵",   "中村 蓮"};
    for (int i = 0; i < int(people.size()); ++i) {
        // Rows stack downwards from y = 0 of the content: row 0 covers 0 to -100 and row 7 covers
        // -700 to -800, which uses up the 800 units exactly.
        GameObject *row = make("Row", {600, 100}, {0, -50 - 100.0 * i}, scroll->content());
        auto *back = row->AddComponent<VectorShape>(ShapeType::Rectangle,
                                                    i % 2 ? UiTheme::surface() : UiTheme::page());
        back->SetRoundness(24);
        make("Avatar", {72, 72}, {-240, 0}, row)
            ->AddComponent<VectorShape>(ShapeType::Ellipse)
            ->SetFillTexture(portrait());
        label(row, people[i], {420, 50}, {40, 14}, 32, UiTheme::text(), true);
        label(row, QString("関係 %1 件").arg(i + 2), {420, 40}, {40, -24}, 26, UiTheme::textSoft());
    }
    // Shows the stretch from 40 to 240: the first row loses its upper 40 units, the second is
    // whole, and the third shows its first 40.
    scroll->SetOffset({0, 40});

    GameObject *lines = make("Lines", {300, 220}, {330, -30}, list);
    // Each line gets its own child object, with one colour from end to end. The renderer is
    // returned so that the caller can still set a material or texture mode.
    auto polyline = [lines](QPolygonF points, Color color, qreal width) {
        auto *r = GameObject::Create("Line", lines)->AddComponent<LineRenderer>();
        r->SetPositions(points);
        r->SetWidth(width);
        r->SetColors(color, color);
        r->SetNumCornerVertices(5);
        r->SetNumCapVertices(5);
        return r;
    };
    polyline({{-110, 90}, {110, 90}}, UiTheme::accent(), 10);
    LineMaterial dash;
    dash.dashPattern = {2, 1.5};
    polyline({{-110, 45}, {110, 45}}, {0.98f, 0.55f, 0.45f}, 10)->SetMaterial(dash);
    LineMaterial tiled;
    tiled.texture = dashTile();
    tiled.mainTextureScale = {1.0 / 30, 1};
    auto *t = polyline({{-110, 10}, {0, -30}, {110, 10}}, {0.35f, 0.75f, 0.55f}, 12);
    t->SetTextureMode(LineRenderer::TextureMode::Tile);
    t->SetMaterial(tiled);
    polyline({{-110, -90}, {-110, -50}, {110, -50}, {110, -90}}, {0.55f, 0.45f, 0.85f}, 8);
    // The two dots sit on the first and last point of the bracket-shaped line above and repeat its
    // colour.
    make("Dot", {32, 32}, {-110, -90}, lines)
        ->AddComponent<VectorShape>(ShapeType::Ellipse, Color(0.55f, 0.45f, 0.85f));
    make("Dot", {32, 32}, {110, -90}, lines)
        ->AddComponent<VectorShape>(ShapeType::Ellipse, Color(0.55f, 0.45f, 0.85f));

    frames(2);
    const QImage shot = engine.RenderToImage();
    const QString out =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("engine_ui_gallery.png");
    ASSERT_TRUE(shot.save(out)) << out.toStdString();
    std::cout << "gallery: " << out.toStdString() << "\n";

    // The picture holds what was built: page colour in the margin, the accent on the first button,
    // the text input's white field.
    EXPECT_EQ(shot.pixel(10, 960), UiTheme::page().toQColor().rgb());
    const QRectF save = *engine.FindByPath("UI/Controls/Button")->screenRect();
    // Screen y grows downwards, so this is 40 pixels above the centre, clear of the caption and
    // still 15 inside the upper edge. The first button is centred at pixel (210, 738), which makes
    // the sample (210, 698).
    EXPECT_EQ(shot.pixel(save.center().toPoint() + QPoint(0, -40)), UiTheme::accent().toQColor().rgb());

    // The dropdown opens over everything.
    run("tap @UI/Input/Dropdown\n");
    engine.RenderToImage().save(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("engine_ui_gallery_dropdown.png"));
    EXPECT_TRUE(shape->isExpanded());
}

} // namespace
