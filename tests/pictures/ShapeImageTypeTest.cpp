/*
 * Checks how an image type number changes an existing VectorShape, first through its stored shape
 * and roundness, then through the path it produces. One shape is reused across calls, so each call
 * must overwrite what the last one set.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"

#include <gtest/gtest.h>

namespace relmap {
namespace {

TEST(ShapeImageType, EveryTypeGetsItsOutline)
{
    Engine engine;
    GameObject *node = GameObject::Create("Picture");
    node->SetRect(QSizeF(200, 200));
    auto *shape = node->AddComponent<VectorShape>(ShapeType::Star, Color::white());
    // Four unequal values that no row expects, so a corner left untouched would show.
    shape->SetCornerRoundness({1, 2, 3, 4});

    struct Case
    {
        int imageType;
        ShapeType shape;
        bool rounded; // corners keep the roundness passed
    };
    // In an order where each row follows a different shape, so left-over state would show.
    const std::vector<Case> cases = {
        {0, ShapeType::Rectangle, true},  {1, ShapeType::Rectangle, false}, {2, ShapeType::Ellipse, true},
        {1, ShapeType::Rectangle, false}, {3, ShapeType::Triangle, true},   {4, ShapeType::Diamond, true},
        {5, ShapeType::Pentagon, true},   {6, ShapeType::Hexagon, true},    {7, ShapeType::Star, true},
        {0, ShapeType::Rectangle, true},  {7, ShapeType::Star, true},       {8, ShapeType::Rectangle, true},
        {-1, ShapeType::Rectangle, true},
    };
    // The second round repeats the types with another value, so roundness must follow the argument
    // even when the shape stays a rectangle.
    for (qreal roundness : {15.0, 18.0})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << c.imageType << ", roundness " << roundness);
            EXPECT_EQ(TextureHelper::UpdateShapeImageType(shape, c.imageType, roundness), shape);
            EXPECT_EQ(shape->shapeType(), c.shape);
            const qreal corner = c.rounded ? roundness : 0;
            EXPECT_EQ(shape->roundness(), corner);
            EXPECT_EQ(shape->cornerRoundness(), CornerRadii::all(corner));
        }
    EXPECT_EQ(TextureHelper::UpdateShapeImageType(nullptr, 2, 15), nullptr);
}

TEST(ShapeImageType, SquareHasSharpCornersAndRectangleRoundOnes)
{
    Engine engine;
    GameObject *node = GameObject::Create("Picture");
    node->SetRect(QSizeF(200, 100));
    auto *shape = node->AddComponent<VectorShape>();
    // Near a corner of the rect: outside a rounded corner, inside a sharp one.
    const QPointF nearCorner(node->rect().left() + 1, node->rect().top() + 1);

    TextureHelper::UpdateShapeImageType(shape, 0, 15);
    EXPECT_FALSE(shape->path().contains(nearCorner));
    // The path was already read once, so this also checks that it is rebuilt after the change.
    TextureHelper::UpdateShapeImageType(shape, 1, 15);
    EXPECT_TRUE(shape->path().contains(nearCorner));
}

} // namespace
} // namespace relmap
