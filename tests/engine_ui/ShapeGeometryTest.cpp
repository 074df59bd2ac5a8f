#include "engine/ShapeGeometry.h"

#include <gtest/gtest.h>

using namespace relmap;

namespace {

// 200 x 100 with its centre at the origin, y up: the top edge is y = 50.
const QRectF kRect(-100, -50, 200, 100);

struct ShapeCase
{
    const char *name;
    ShapeType type;
    CornerRadii radii;
    QPointF inside;
    QPointF outside;
};

TEST(ShapeGeometry, EveryPresetFillsItsRectAndHasItsOutline)
{
    const std::vector<ShapeCase> cases = {
        {"sharp rectangle", ShapeType::Rectangle, {}, {98, 48}, {101, 0}},
        {"rounded rectangle", ShapeType::Rectangle, CornerRadii::all(30), {0, 48}, {98, 48}},
        {"ellipse", ShapeType::Ellipse, {}, {95, 0}, {90, 40}},
        // Apex at the top: the upper corners are empty, the lower ones full.
        {"triangle", ShapeType::Triangle, {}, {-95, -48}, {-90, 40}},
        {"diamond", ShapeType::Diamond, {}, {95, 0}, {-90, 45}},
        {"pentagon", ShapeType::Pentagon, {}, {0, 48}, {-95, 45}},
        {"hexagon", ShapeType::Hexagon, {}, {98, 0}, {95, 45}},
        // Between the two upper arms of the star lies empty space.
        {"star", ShapeType::Star, {}, {0, 0}, {-40, 40}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QPainterPath path = ShapeGeometry::Path(c.type, kRect, c.radii);
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), kRect.left(), 1e-6);
        EXPECT_NEAR(bounds.right(), kRect.right(), 1e-6);
        EXPECT_NEAR(bounds.top(), kRect.top(), 1e-6);
        EXPECT_NEAR(bounds.bottom(), kRect.bottom(), 1e-6);
        EXPECT_TRUE(path.contains(c.inside));
        EXPECT_FALSE(path.contains(c.outside));
    }
}

TEST(ShapeGeometry, CornerRoundnessIsPerCornerAndClampedToHalfTheShorterSide)
{
    // Requested: top-left 80, top-right 0, bottom-right 10, bottom-left 500 on a 100-unit-high rect.
    const CornerRadii asked{80, 0, 10, 500};
    EXPECT_EQ(ShapeGeometry::Clamped(asked, kRect), (CornerRadii{50, 0, 10, 50}));
    EXPECT_EQ(ShapeGeometry::Clamped({-5, 1, 1, 1}, kRect).topLeft, 0);

    const QPainterPath path = ShapeGeometry::Path(ShapeType::Rectangle, kRect, asked);
    EXPECT_TRUE(path.contains(QPointF(99, 49)));       // sharp top-right corner
    EXPECT_FALSE(path.contains(QPointF(-97, 47)));     // round top-left corner
    EXPECT_FALSE(path.contains(QPointF(98.5, -48.5))); // small bottom-right radius still cuts the tip
    EXPECT_TRUE(path.contains(QPointF(95, -45)));      // ... but not further in
    // A radius of half the height makes the left side one half circle: its middle stays full.
    EXPECT_TRUE(path.contains(QPointF(-99, 0)));
}

TEST(ShapeGeometry, OutlineStaysInsideTheRect)
{
    const qreal width = 10;
    for (ShapeType type : {ShapeType::Rectangle, ShapeType::Ellipse, ShapeType::Star}) {
        const QPainterPath line = ShapeGeometry::OutlinePath(type, kRect, CornerRadii::all(20), width);
        const QRectF reach = line.boundingRect().adjusted(-width / 2, -width / 2, width / 2, width / 2);
        EXPECT_TRUE(kRect.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(reach));
    }
}

TEST(ShapeGeometry, EmptyRectGivesNoPath)
{
    EXPECT_TRUE(ShapeGeometry::Path(ShapeType::Star, QRectF(0, 0, 0, 10)).isEmpty());
    EXPECT_TRUE(ShapeGeometry::Path(ShapeType::Rectangle, QRectF()).isEmpty());
}

} // namespace
