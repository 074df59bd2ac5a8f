/*
 * Checks the two mappings that place things on the screen: the camera's between pixels and world
 * units, and the canvas scaler's from the reference layout to the real window. Calculated points
 * are also compared with where the scene places an object, so the arithmetic and the drawing
 * cannot drift apart. Screen points have y up, but the rects read back from the scene have y down.
 */
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

void expectNear(QPointF actual, QPointF expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

// Comparing two opposite corners covers both position and size.
void expectNear(QRectF actual, QRectF expected, const char *what)
{
    expectNear(actual.topLeft(), expected.topLeft(), what);
    expectNear(actual.bottomRight(), expected.bottomRight(), what);
}

struct ScreenCase
{
    QSize screen;
    // Half the visible height in world units: 960 shows 1920 units, whatever the window's size.
    // The visible width follows from the aspect.
    qreal orthographicSize;
    QPointF cameraAt;
    QPointF screenPoint; // y-up pixels
    QPointF worldPoint;
};

// With the camera at (200, -100) and one unit per pixel, the top-right pixel maps to (540 + 200,
// 960 - 100) = (740, 860).
TEST(Camera, ConvertsBetweenScreenAndWorldAtTwoAspects)
{
    const ScreenCase cases[] = {
        // Reference screen: one pixel per unit, centred.
        {{1080, 1920}, 960, {0, 0}, {540, 960}, {0, 0}},
        {{1080, 1920}, 960, {0, 0}, {0, 0}, {-540, -960}},
        {{1080, 1920}, 960, {200, -100}, {1080, 1920}, {740, 860}},
        // Zoomed out twice as far: two units per pixel.
        {{1080, 1920}, 1920, {0, 0}, {1080, 1920}, {1080, 1920}},
        // A landscape window half the height still shows 1920 units: two units per pixel.
        {{1920, 960}, 960, {0, 0}, {1920, 960}, {1920, 960}},
        {{1920, 960}, 960, {10, 20}, {960, 480}, {10, 20}},
    };
    for (const ScreenCase &c : cases) {
        Engine engine(c.screen);
        Camera &camera = Camera::main();
        camera.SetOrthographicSize(c.orthographicSize);
        camera.SetPosition(c.cameraAt);
        expectNear(camera.ScreenToWorldPoint(c.screenPoint), c.worldPoint, "screen -> world");
        expectNear(camera.WorldToScreenPoint(c.worldPoint), c.screenPoint, "world -> screen");

        // The world root draws where the camera says: a world object's rect lands on those pixels.
        GameObject *o = GameObject::Create("Box");
        o->SetPosition(c.worldPoint);
        // A rect without size has its top-left corner at the object's position, so it can be
        // compared as a point.
        o->SetRect({0, 0}, {0.5, 0.5});
        // Turns y over for the scene: on a screen 1920 high, y-up 1920 becomes 0.
        const QPointF topLeftPixel(c.screenPoint.x(), c.screen.height() - c.screenPoint.y());
        expectNear(o->screenRect()->topLeft(), topLeftPixel, "scene placement");
    }
}

// The scale is (width / 1080)^(1 - match) * (height / 1920)^match. At 1080 x 2400 a match of 1
// gives 1.25, and 1080 / 1.25 leaves a canvas 864 wide. For 2160 x 960 the blend is sqrt(2) *
// sqrt(0.5) = 1.
TEST(Canvas, ScalerFitsTheReferenceLayoutAtTwoAspects)
{
    struct Case
    {
        QSize screen;
        qreal match;
        qreal scale;
        QSizeF canvas;
    };
    const Case cases[] = {
        {{1080, 1920}, 0.0, 1.0, {1080, 1920}},
        {{540, 960}, 0.0, 0.5, {1080, 1920}},
        {{1080, 2400}, 0.0, 1.0, {1080, 2400}}, // a taller phone shows more height
        {{1080, 2400}, 1.0, 1.25, {864, 1920}},
        {{2160, 960}, 0.5, 1.0, {2160, 960}}, // geometric blend of 2 and 0.5
    };
    for (const Case &c : cases) {
        Engine engine(c.screen);
        GameObject *ui = GameObject::Create("UI");
        auto *canvas = ui->AddComponent<Canvas>();
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-9);
        EXPECT_NEAR(ui->size().width(), c.canvas.width(), 1e-6);
        EXPECT_NEAR(ui->size().height(), c.canvas.height(), 1e-6);

        // A 100-unit button anchored to the top-left corner of the canvas.
        GameObject *button = GameObject::Create("Button", ui);
        // Pivot and anchor are both the top-left corner, so the button starts at pixel (0, 0) at
        // each scale and only its size changes.
        button->SetRect({100, 100}, {0, 1});
        button->SetAnchor(QPointF(0, 1));
        expectNear(*button->screenRect(), QRectF(0, 0, 100 * c.scale, 100 * c.scale), "anchored rect");
    }
}

TEST(Canvas, FollowsScreenResizeAndSortsAgainstTheWorld)
{
    Engine engine({1080, 1920});
    GameObject *ui = GameObject::Create("UI");
    auto *canvas = ui->AddComponent<Canvas>(-1);
    GameObject *panel = GameObject::Create("Panel", ui);
    panel->SetRect({1080, 100}, {0.5, 0.5});
    panel->SetAnchor(QPointF(0.5, 0));
    engine.SetScreenSize({540, 1200});
    // The width halves, so the scale is 0.5 and the panel is 50 pixels high. Its centre sits on
    // the bottom edge, which puts its top at 1200 - 25 = 1175 with the lower half off the screen.
    expectNear(*panel->screenRect(), QRectF(0, 1200 - 50 * 0.5, 540, 50), "after resize");
    // A negative sorting order places the canvas behind the world, and 0 already places it in
    // front.
    EXPECT_LT(ui->nodeItem()->parentItem()->zValue(), engine.worldRoot()->zValue());
    canvas->SetSortingOrder(0);
    EXPECT_GT(ui->nodeItem()->parentItem()->zValue(), engine.worldRoot()->zValue());
}

} // namespace
