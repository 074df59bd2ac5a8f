#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/YUpFlip.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QPen>
#include <QPixmap>
#include <gtest/gtest.h>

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

} // namespace
