#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/ImageRenderer.h"
#include "engine/LineRenderer.h"
#include "engine/NodeItem.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"
#include "engine/YUpFlip.h"

#include <QApplication>
#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QPen>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

using namespace relmap;

namespace {

QGraphicsRectItem *fill(GameObject *o, QColor colour)
{
    auto *item = new QGraphicsRectItem(o->rect(), o->nodeItem());
    item->setBrush(colour);
    item->setPen(Qt::NoPen);
    return item;
}

// A small screen keeps the pictures cheap; one canvas unit is a tenth of a pixel here.
class RenderTest : public ::testing::Test
{
protected:
    Engine engine{QSize(108, 192)};

    // One frame, and what it asks the window to paint.
    void frame()
    {
        engine.Step();
        QApplication::processEvents();
    }
};

TEST_F(RenderTest, YUpObjectsAndUprightPicturesLandWhereExpected)
{
    // World: a 200 x 200 unit box whose lower-left corner sits at the world origin (screen centre).
    GameObject *box = GameObject::Create("Box");
    box->SetRect({200, 200}, {0, 0});
    fill(box, Qt::red);
    // A picture, top half green, bottom half blue, drawn through the flip helper on a canvas.
    GameObject *ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    GameObject *icon = GameObject::Create("Icon", ui);
    icon->SetRect({200, 200});
    icon->SetAnchor(QPointF(0, 0));     // lower-left screen corner ...
    icon->SetLocalPosition({100, 100}); // ... centred 100 units in
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixelColor(0, 0, Qt::green);
    picture.setPixelColor(1, 0, Qt::green);
    picture.setPixelColor(0, 1, Qt::blue);
    picture.setPixelColor(1, 1, Qt::blue);
    auto *pixmap = new QGraphicsPixmapItem(QPixmap::fromImage(picture), icon->nodeItem());
    const QRectF target = YDownRect(icon->rect());
    pixmap->setTransform(QTransform::fromScale(target.width() / 2, target.height() / 2) *
                         QTransform::fromTranslate(target.x(), target.y()) * YUpFlip());

    const QImage shot = engine.RenderToImage();
    // World units: 1920 high on 192 px, so the box covers x 54..74, y 76..96 (top-left origin).
    EXPECT_EQ(shot.pixelColor(60, 90), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(60, 100), QColor(Qt::black)); // below the origin: nothing
    EXPECT_EQ(shot.pixelColor(50, 90), QColor(Qt::black));
    // The icon covers x 0..20, y 172..192: green above blue.
    EXPECT_EQ(shot.pixelColor(10, 175), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(10, 189), QColor(Qt::blue));
}

TEST_F(RenderTest, GroupAlphaMultipliesDownTheTree)
{
    GameObject *ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    GameObject *panel = GameObject::Create("Panel", ui);
    GameObject *swatch = GameObject::Create("Swatch", panel);
    swatch->SetRect({1080, 1920});
    fill(swatch, Qt::white);
    auto *outer = panel->AddComponent<CanvasGroup>();
    auto *inner = swatch->AddComponent<CanvasGroup>();
    struct Case
    {
        qreal outer, inner;
        int grey;
    };
    for (const Case c : {Case{1, 1, 255}, Case{0.5, 1, 128}, Case{0.5, 0.5, 64}, Case{0, 1, 0}}) {
        outer->SetAlpha(c.outer);
        inner->SetAlpha(c.inner);
        EXPECT_NEAR(engine.RenderToImage().pixelColor(50, 50).red(), c.grey, 1)
            << c.outer << " x " << c.inner;
        EXPECT_DOUBLE_EQ(CanvasGroup::EffectiveAlpha(swatch), c.outer * c.inner);
    }
}

TEST_F(RenderTest, CanvasOrderDecidesWhatIsOnTop)
{
    GameObject *world = GameObject::Create("World");
    world->SetRect({5000, 5000});
    fill(world, Qt::red);
    GameObject *ui = GameObject::Create("UI");
    auto *canvas = ui->AddComponent<Canvas>(0);
    GameObject *panel = GameObject::Create("Panel", ui);
    panel->SetRect({1080, 1920});
    fill(panel, Qt::blue);
    EXPECT_EQ(engine.RenderToImage().pixelColor(50, 50), QColor(Qt::blue));
    canvas->SetSortingOrder(-1);
    EXPECT_EQ(engine.RenderToImage().pixelColor(50, 50), QColor(Qt::red));
}

// Children filed in chunks draw in the order and at the places plain children do after every kind of
// change, and the window's repaint of what changed shows what a whole repaint shows.
TEST_F(RenderTest, ChunkedChildrenDrawAsPlainChildrenDo)
{
    auto build = [](const char *name, bool chunked) {
        GameObject *area = GameObject::Create(name);
        if (chunked)
            area->ChunkChildren();
        for (int i = 0; i < 600; ++i) {
            GameObject *c = GameObject::CreateCulling(QString::number(i), area);
            c->SetRect({140, 140});
            // Rows of neighbours that overlap, as a diagram's are, so each chunk holds a band.
            c->SetLocalPosition({(i % 10) * 100 - 480.0, 900 - (i / 10) * 30.0});
            fill(c, QColor::fromHsv((i * 29) % 360, 200, 255));
        }
        return area;
    };
    GameObject *chunked = build("Chunked", true);
    GameObject *plain = build("Plain", false);
    plain->SetActive(false);
    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();
    frame();

    struct Change
    {
        const char *what;
        std::function<void(GameObject *)> apply;
    };
    const std::vector<Change> changes = {
        {"moved across the screen",
         [](GameObject *a) {
             a->child(10)->SetLocalPosition({400, 800});
             a->child(300)->SetLocalPosition({-450, -850});
         }},
        {"moved back",
         [](GameObject *a) {
             a->child(10)->SetLocalPosition({0, 0});
         }},
        {"brought to the front", [](GameObject *a) { a->child(5)->SetAsLastSibling(); }},
        {"sent to the back", [](GameObject *a) { a->child(590)->SetAsFirstSibling(); }},
        {"reordered in one pass",
         [](GameObject *a) {
             std::vector<GameObject *> order;
             for (int i = 0; i < a->childCount(); i += 3)
                 order.push_back(a->child(i));
             std::reverse(order.begin(), order.end());
             a->ReorderChildren(order);
         }},
        {"hidden", [](GameObject *a) { a->child(20)->SetActive(false); }},
        {"shown again and moved",
         [](GameObject *a) {
             a->child(20)->SetActive(true);
             a->child(20)->SetLocalPosition({300, -300});
         }},
        {"freed",
         [](GameObject *a) {
             const auto doomed = a->children();
             for (size_t i = 100; i < 400; ++i)
                 doomed[i]->Destroy();
         }},
        {"made and put in the middle",
         [](GameObject *a) {
             for (int i = 0; i < 200; ++i) {
                 GameObject *c = GameObject::CreateCulling(QStringLiteral("new"), a);
                 c->SetRect({200, 60});
                 c->SetLocalPosition({(i * 71) % 1000 - 500.0, (i * 31) % 1800 - 900.0});
                 fill(c, QColor::fromHsv((i * 43) % 360, 255, 160));
                 c->SetSiblingIndex(40 + i);
             }
         }},
        {"all moved",
         [](GameObject *a) {
             for (GameObject *c : a->children())
                 c->SetLocalPosition(c->localPosition() + QPointF(35, -20));
         }},
    };
    for (const Change &change : changes) {
        change.apply(chunked);
        change.apply(plain);
        frame();
        const QImage repainted = view.screen()->grabWindow(view.winId()).toImage();
        EXPECT_EQ(repainted, view.grab().toImage()) << change.what;
        const QImage shot = engine.RenderToImage();
        chunked->SetActive(false);
        plain->SetActive(true);
        const QImage ref = engine.RenderToImage();
        EXPECT_EQ(shot, ref) << change.what;
        plain->SetActive(false);
        chunked->SetActive(true);
        frame();
    }
}

// A node measures what it shows when it changes, also while it or the area holding it is hidden (a
// new node waits hidden for its parts): shown later and then hidden or freed, it leaves nothing
// behind in the window.
TEST_F(RenderTest, NodesChangedWhileHiddenLeaveNothingWhenHiddenAgain)
{
    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();
    for (const bool chunked : {false, true})
        for (const bool areaHidden : {false, true})
            for (const bool freed : {false, true}) {
                SCOPED_TRACE(std::string(chunked ? "chunked" : "plain") + (areaHidden ? ", area hidden" : "") +
                             (freed ? ", freed" : ", hidden"));
                GameObject *area = GameObject::Create("Area");
                if (chunked)
                    area->ChunkChildren();
                GameObject *node = GameObject::CreateCulling("Node", area);
                node->SetRect({100, 100});
                GameObject *part = GameObject::Create("Part", node);
                part->SetRect({600, 800});
                fill(part, QColor(200, 40, 40));
                part->SetActive(false);
                GameObject *hidden = areaHidden ? area : node;
                hidden->SetActive(false);
                frame();
                part->SetActive(true);
                frame();
                const QImage before = view.grab().toImage();
                hidden->SetActive(true);
                frame();
                ASSERT_NE(view.screen()->grabWindow(view.winId()).toImage(), before) << "the part never showed";
                if (freed)
                    node->Destroy();
                else
                    node->SetActive(false);
                frame();
                EXPECT_EQ(view.screen()->grabWindow(view.winId()).toImage(), view.grab().toImage());
                area->Destroy();
                frame();
            }
}

// A frame whose outline and fill repaint only the strips their edges sweep leaves on screen what a
// whole repaint shows, whichever edges move, with a plain or a dashed outline.
TEST_F(RenderTest, FramesThatRepaintTheirEdgesShowWhatAWholeRepaintShows)
{
    GameObject *below = GameObject::Create("Below");
    below->SetRect({1080, 1920});
    fill(below, QColor(40, 60, 80));
    for (int i = 0; i < 40; ++i) {
        GameObject *spot = GameObject::Create("Spot", below);
        spot->SetRect({90, 90});
        spot->SetLocalPosition({(i % 8) * 130 - 450.0, 800 - (i / 8) * 400.0});
        fill(spot, QColor::fromHsv(i * 9, 255, 255));
    }
    QImage white(8, 8, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    QImage dash(40, 40, QImage::Format_ARGB32_Premultiplied);
    dash.fill(Qt::transparent);
    for (int y = 16; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            dash.setPixelColor(x, y, Qt::white);
    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();

    struct Outline
    {
        const char *what;
        TexturePtr texture;
    };
    for (const Outline &outline :
         {Outline{"plain", nullptr}, Outline{"dashed", Texture2D::FromImage(dash)}}) {
        GameObject *frame = GameObject::CreateCulling("Frame");
        auto *line = frame->AddComponent<LineRenderer>();
        // Six pixels wide on this small screen, wider than the fill's strips.
        line->SetWidth(60);
        line->SetNumCornerVertices(5);
        line->SetColors(Color(1, 0.8f, 0.2f, 1), Color(1, 0.8f, 0.2f, 1));
        if (outline.texture) {
            line->SetMaterial({QStringLiteral("Dash"), outline.texture, {1.0 / 30, 1}, {}});
            line->SetTextureMode(LineRenderer::TextureMode::Tile);
        }
        auto *area =
            frame->AddComponent<ImageRenderer>(Texture2D::FromImage(white), Color(0.3f, 0.6f, 1, 0.3f));
        area->SetSortingOrder(-1);
        area->SetEdgeRepaints(true);
        line->SetEdgeRepaints(true);
        frame->nodeItem()->SetQuietBounds(true);
        auto place = [&](QRectF r) {
            line->SetPositions(
                QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
            frame->SetRect(r.size(), {-r.left() / r.width(), -r.top() / r.height()});
        };
        place({-300, -200, 600, 400});
        engine.Step();
        QApplication::processEvents();
        const QRectF rects[] = {
            {-300, -200, 640, 400},           // the right edge out
            {-260, -200, 600, 400},           // the left edge in, the right one back
            {-260, -260, 600, 520},           // top and bottom out
            {-100, -50, 150, 120},            // all four in, far
            {-500, -900, 1000, 1700},         // all four out, past the screen
            {-500.5, -900.25, 998.7, 1700.3}, // off whole units
        };
        for (const QRectF &r : rects) {
            place(r);
            engine.Step();
            QApplication::processEvents();
            EXPECT_EQ(view.screen()->grabWindow(view.winId()).toImage(), view.grab().toImage())
                << outline.what << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
        frame->Destroy();
        engine.Step();
        QApplication::processEvents();
    }
}

// Qt keeps an item's cached drawing once for each device it is shown on: the window, a screenshot,
// an export. A change (a node's selection outline going, a new fill, a new name) reaches each of
// them, whichever paints first after it.
TEST_F(RenderTest, CachedDrawingsShowTheirChangesInTheWindowAndInScreenshotsAlike)
{
    GameObject *box = GameObject::Create("Box");
    box->SetRect({600, 400});
    auto *shape = box->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 1, 1));
    shape->SetOutline(Color(0.3f, 0.3f, 0.3f), 80);
    shape->SetRoundness(60);
    GameObject *label = GameObject::Create("Label");
    label->SetRect({900, 300});
    label->SetLocalPosition({0, 600});
    auto *text = label->AddComponent<Text>(QStringLiteral("Ann"), 200);
    text->SetColor(Color(1, 1, 1));
    auto cached = [&](bool on) {
        shape->SetCachedWhole(on);
        text->SetCachedWhole(on);
    };
    cached(true);
    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();
    auto window = [&] { return view.screen()->grabWindow(view.winId()).toImage(); };

    struct Change
    {
        const char *what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"outline selected", [&] { shape->SetOutline(Color(0.3f, 0.5f, 0.9f), 80); }},
        {"outline back", [&] { shape->SetOutline(Color(0.3f, 0.3f, 0.3f), 80); }},
        {"fill", [&] { shape->SetColor(Color(1, 0.8f, 0.2f)); }},
        {"rounder", [&] { shape->SetRoundness(150); }},
        {"text", [&] { text->SetText(QStringLiteral("Bob")); }},
        {"text colour", [&] { text->SetColor(Color(0.2f, 1, 0.4f)); }},
    };
    for (const bool windowFirst : {true, false})
        for (const Change &change : changes) {
            // Both the window and the screenshot keep the drawing as it is.
            engine.Step();
            QApplication::processEvents();
            engine.RenderToImage();
            change.apply();
            engine.Step();
            QImage shot;
            if (windowFirst) {
                QApplication::processEvents();
                shot = engine.RenderToImage();
            } else {
                shot = engine.RenderToImage();
                QApplication::processEvents();
            }
            const QImage shown = window();
            // The same drawn afresh.
            cached(false);
            cached(true);
            EXPECT_EQ(shot, engine.RenderToImage()) << change.what << (windowFirst ? ", window first" : "");
            view.viewport()->repaint();
            EXPECT_EQ(shown, window()) << change.what << (windowFirst ? ", window first" : "");
        }
}

// A pan of the scroll group: the view moves its pixels in place of Qt moving the members' items, and
// the screen, captures, screen rects and hit points must be those that moving the items would give;
// a move that is no common translation (a zoom) places the items and drops the shift.
TEST_F(RenderTest, ScrollGroupPanShowsWhatMovingTheItemsShows)
{
    auto box = [](const QString &name, GameObject *parent, QPointF at, QColor colour) {
        GameObject *o = GameObject::Create(name, parent);
        o->SetRect({200, 200});
        o->SetLocalPosition(at);
        fill(o, colour);
        return o;
    };
    GameObject *holder = GameObject::Create("Holder"); // draws nothing but its member
    GameObject *panel = box("Panel", holder, {-300, 300}, Qt::blue);
    GameObject *areaA = GameObject::Create("AreaA");
    GameObject *red = box("Red", areaA, {0, 0}, Qt::red);
    GameObject *areaB = GameObject::Create("AreaB");
    box("Green", areaB, {200, -400}, Qt::green);
    box("Fixed", nullptr, {-300, -700}, Qt::yellow); // a world object outside the group stays put
    GameObject *ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    GameObject *icon = box("Icon", ui, {0, 0}, Qt::magenta);
    icon->SetAnchor(QPointF(0, 1)); // top-left corner of the screen
    icon->SetLocalPosition({100, -100});

    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();
    auto pan = [&](QPointF by) {
        engine.BeginViewScroll();
        for (GameObject *o : {panel, areaA, areaB})
            o->SetLocalPosition(o->localPosition() + by);
        engine.EndViewScroll();
    };
    const QRectF iconRect = *icon->screenRect();
    struct Shown
    {
        QImage capture, window;
        QRectF red;
    };
    auto shown = [&] {
        frame();
        return Shown{engine.RenderToImage(),
                     view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     *red->screenRect()};
    };
    // Reference: the items moved, as without the group.
    frame();
    const QPointF steps[] = {{30, 0}, {30, 20}, {-90, -50}};
    std::vector<Shown> reference;
    for (QPointF step : steps) {
        pan(step);
        reference.push_back(shown());
    }
    pan(QPointF(30, 30)); // back where it began

    engine.SetViewScrollGroup({panel, areaA, areaB});
    frame();
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        pan(steps[i]);
        const Shown now = shown();
        EXPECT_NE(engine.viewShift(), QPointF());
        EXPECT_EQ(now.capture, reference[i].capture);
        EXPECT_EQ(now.window, reference[i].window);
        EXPECT_EQ(now.red, reference[i].red);
        EXPECT_EQ(*icon->screenRect(), iconRect);
        // The point under the red box's centre on screen lands on its centre.
        const QPointF centre = now.red.center();
        const QPointF screen(centre.x(), engine.screenSize().height() - centre.y());
        const QPointF local = red->nodeItem()->sceneTransform().inverted().map(engine.ScreenToScene(screen));
        EXPECT_NEAR(local.x(), 0, 1e-6);
        EXPECT_NEAR(local.y(), 0, 1e-6);
    }
    // A layer made while the view is shifted (a dialog opened after a pan) shows where it would
    // without the shift.
    {
        GameObject *late = GameObject::Create("Late");
        late->AddComponent<Canvas>(5);
        GameObject *lateBox = GameObject::Create("LateBox", late);
        lateBox->SetRect({100, 100});
        frame();
        const QSize screen = engine.screenSize();
        EXPECT_EQ(lateBox->screenRect()->center(), QPointF(screen.width() / 2.0, screen.height() / 2.0));
        late->Destroy();
        frame();
    }
    // Wheel and keys (the editor's zoom, a text input's arrows) must not scroll the view away.
    const QTransform mapping = view.viewportTransform();
    QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    EXPECT_EQ(view.viewportTransform(), mapping);
    EXPECT_EQ(shown().window, reference.back().window);

    // A zoom of one member only: no common translation, so the items follow at once and the shift is
    // none; so does a member moved on its own.
    areaA->SetLocalScale({0.5, 0.5});
    EXPECT_EQ(engine.viewShift(), QPointF());
    areaB->SetLocalPosition(areaB->localPosition() + QPointF(10, 0));
    EXPECT_EQ(engine.viewShift(), QPointF());
    areaB->SetLocalPosition(areaB->localPosition() - QPointF(10, 0));
    frame();
    const QPointF centre = red->screenRect()->center();
    const QPointF scene =
        engine.ScreenToScene(QPointF(centre.x(), engine.screenSize().height() - centre.y()));
    EXPECT_LT(QLineF(red->nodeItem()->sceneTransform().map(QPointF()), scene).length(), 1e-6);
    areaA->SetLocalScale({1, 1});
    engine.SetViewScrollGroup({});
    EXPECT_EQ(shown().capture, reference.back().capture);

    // The group freed while shifted (its screen left): the next frame has no shift.
    engine.SetViewScrollGroup({panel, areaA, areaB});
    pan(QPointF(40, 0));
    EXPECT_NE(engine.viewShift(), QPointF());
    for (GameObject *o : {holder, areaA, areaB})
        o->Destroy();
    frame();
    EXPECT_EQ(engine.viewShift(), QPointF());
    EXPECT_EQ(*icon->screenRect(), iconRect);
}

} // namespace

TEST_F(RenderTest, AWorldPreviewShowsTheLastDrawingMovedUnderTheLayers)
{
    GameObject *area = GameObject::Create("Area");
    GameObject *box = GameObject::Create("Box", area);
    box->SetRect({200, 200});
    QGraphicsRectItem *boxFill = fill(box, Qt::blue);
    GameObject *ui = GameObject::Create("UI");
    ui->AddComponent<Canvas>();
    GameObject *icon = GameObject::Create("Icon", ui);
    icon->SetRect({200, 200});
    fill(icon, Qt::magenta);
    icon->SetAnchor(QPointF(0, 1));
    icon->SetLocalPosition({100, -100});
    engine.SetViewScrollGroup({area});

    EngineView view(engine);
    view.resize(engine.screenSize());
    view.show();
    auto window = [&] { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto move = [&](QPointF by) {
        engine.BeginViewScroll();
        area->SetLocalPosition(area->localPosition() + by);
        engine.EndViewScroll();
        frame();
    };
    auto boxCentre = [&] {
        const QPointF c = box->screenRect()->center();
        return QPoint(qRound(c.x()), qRound(c.y()));
    };
    const QPoint iconPixel(15, 15);
    frame();
    int settled = 0;
    // Unpanned, then panned: the kept drawing scrolls with the view's pixels.
    for (QPointF pan : {QPointF(0, 0), QPointF(30, 20)}) {
        SCOPED_TRACE(pan.x());
        move(pan);
        // Whole-pixel moves of the preview show what moving the world shows (10 world units a pixel).
        for (QPointF shift : {QPointF(0, 0), QPointF(4, 2), QPointF(-3, -5)}) {
            engine.PreviewWorld(QTransform::fromTranslate(shift.x(), shift.y()), [&] { ++settled; });
            const QImage previewed = window();
            engine.EndWorldPreview();
            move(QPointF(shift.x(), -shift.y()) * 10);
            EXPECT_EQ(previewed, window()) << shift.x() << "," << shift.y();
            move(QPointF(-shift.x(), shift.y()) * 10);
        }
        // Doubled about the box's centre: 20 pixels wide shown 40 wide, the layer unchanged, and a
        // change of the world waits for the preview's end.
        const QPoint c = boxCentre();
        QTransform doubled;
        doubled.translate(c.x(), c.y());
        doubled.scale(2, 2);
        doubled.translate(-c.x(), -c.y());
        engine.PreviewWorld(doubled, [&] { ++settled; });
        boxFill->setBrush(Qt::green);
        frame();
        const QImage zoomed = window();
        EXPECT_EQ(zoomed.pixelColor(c + QPoint(17, 0)), QColor(Qt::blue));
        EXPECT_EQ(zoomed.pixelColor(c + QPoint(0, -17)), QColor(Qt::blue));
        EXPECT_NE(zoomed.pixelColor(c + QPoint(23, 0)), QColor(Qt::blue));
        EXPECT_EQ(zoomed.pixelColor(iconPixel), QColor(Qt::magenta));
        engine.EndWorldPreview();
        frame();
        const QImage after = window();
        EXPECT_EQ(after.pixelColor(c), QColor(Qt::green));
        EXPECT_NE(after.pixelColor(c + QPoint(17, 0)), QColor(Qt::green));
        boxFill->setBrush(Qt::blue);
        frame();
    }
    EXPECT_EQ(settled, 0);
    // A capture shows the world as it is: the preview is settled first.
    engine.PreviewWorld(QTransform::fromScale(2, 2), [&] { ++settled; });
    const QImage capture = engine.RenderToImage();
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(engine.previewsWorld());
    EXPECT_EQ(capture.pixelColor(boxCentre()), QColor(Qt::blue));
}

TEST_F(RenderTest, ShapesShownUnderAPixelDrawOnePixelOfTheirInk)
{
    // One canvas unit is a tenth of a pixel: 10 units show as one pixel, 40 as four.
    struct Case
    {
        qreal units;
        Color outline;
        qreal outlineWidth;
        QColor centre; // the pixel under the shape's centre
    };
    const std::vector<Case> cases = {
        {10, Color(0.2f, 0.4f, 0.6f), 2, QColor::fromRgbF(0.2f, 0.4f, 0.6f)}, // the outline's colour
        {10, Color::clear(), 0, QColor(Qt::red)},                             // else the fill's
        {40, Color(0.2f, 0.4f, 0.6f), 2, QColor(Qt::red)},                    // drawn as before
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.units);
        GameObject *box = GameObject::Create("Box");
        box->SetRect({c.units, c.units});
        box->SetLocalPosition({5, -5}); // the centre of a pixel
        auto *shape = box->AddComponent<VectorShape>(ShapeType::Rectangle, Color(1, 0, 0));
        shape->SetOutline(c.outline, c.outlineWidth);
        EngineView view(engine);
        view.resize(engine.screenSize());
        view.show();
        engine.Step();
        QApplication::processEvents();
        const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
        const QPoint centre(54, 96);
        const QColor got = shown.pixelColor(centre);
        EXPECT_NEAR(got.redF(), c.centre.redF(), 0.01);
        EXPECT_NEAR(got.greenF(), c.centre.greenF(), 0.01);
        EXPECT_NEAR(got.blueF(), c.centre.blueF(), 0.01);
        box->Destroy();
        engine.Step();
    }
}

// A window resized by the user: a portrait shape becomes the screen's (same width), a wider one
// leaves the screen as it was, shown in the window's middle; a canvas lays out for the new screen.
TEST_F(RenderTest, PortraitWindowsGiveTheScreenTheirShape)
{
    GameObject *canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    EngineView view(engine);
    view.resize(540, 960);
    view.show();
    view.SetScreenFollowsWindow(true);
    struct Case
    {
        QSize window;
        QSize screen;
    };
    const Case cases[] = {
        {{600, 1000}, {108, 180}},
        {{600, 800}, {108, 144}},  // three quarters: still portrait
        {{1200, 800}, {108, 144}}, // landscape: the last portrait screen stays
        {{300, 2000}, {108, 432}}, // a strip: the tallest screen
    };
    for (const Case &c : cases) {
        view.resize(c.window);
        QApplication::processEvents();
        EXPECT_EQ(engine.screenSize(), c.screen) << c.window.width() << "x" << c.window.height();
        // The canvas is laid out in units of a 1080-pixel-wide screen, scaled by the width.
        EXPECT_EQ(canvasObject->rect().size(), QSizeF(1080, 1080.0 * c.screen.height() / c.screen.width()))
            << c.window.width() << "x" << c.window.height();
    }
    // Within a pixel of the screen's own shape: a size set exactly stays exact.
    engine.SetScreenSize({108, 192});
    view.resize(540, 961);
    QApplication::processEvents();
    EXPECT_EQ(engine.screenSize(), QSize(108, 192));
}
