#include "pictures/TextureHelper.h"

#include "engine/VectorShape.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace relmap {

namespace {

// Pictures made here are 8 bits per channel, not premultiplied, like every decoded texture.
QImage argb(const TexturePtr &texture)
{
    return texture->image().convertToFormat(QImage::Format_ARGB32);
}

int toByte(float channel)
{
    return int(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

TexturePtr TextureHelper::GetResizedTexture(const TexturePtr &texture, int width, int height)
{
    if (!texture || width <= 0 || height <= 0)
        return nullptr;
    // A null result (a size too large to allocate) comes back as none.
    return Texture2D::FromImage(
        texture->image().scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QSize TextureHelper::AdjustedSize(QSize size, int adjustSize)
{
    const float longer = float(std::max(size.width(), size.height()));
    if (longer <= 0.0f)
        return {};
    const float q = float(adjustSize) / longer;
    // Each product is rounded to float before the ceiling; keep the named temporaries.
    const float width = q * float(size.width());
    const float height = q * float(size.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

TexturePtr TextureHelper::AdjustResizedTexture(const TexturePtr &texture, int adjustSize)
{
    if (!texture)
        return nullptr;
    const QSize size = AdjustedSize(QSize(texture->width(), texture->height()), adjustSize);
    return GetResizedTexture(texture, size.width(), size.height());
}

TexturePtr TextureHelper::GetAdjustTexture(const TexturePtr &texture, int adjustWidth, int adjustHeight)
{
    if (!texture || adjustWidth <= 0 || adjustHeight <= 0)
        return nullptr;
    const int w = texture->width();
    const int h = texture->height();
    const float rW = float(w) / float(adjustWidth);
    const float rH = float(h) / float(adjustHeight);
    if (rW == rH)
        return texture;

    QRect keep; // in Qt's top-down rows
    if (rW > rH) {
        const float kept = float(w) / rW * rH;
        const int b = int(kept);
        keep = QRect((w - b) / 2, 0, b, h);
    } else {
        const float kept = rW * (float(h) / rH);
        const int c = int(kept);
        // The middle is counted from the bottom row: rows y .. y + c - 1 from the bottom.
        const int y = (h - c) / 2;
        keep = QRect(0, h - y - c, w, c);
    }
    if (keep.isEmpty())
        return nullptr;
    return Texture2D::FromImage(texture->image().copy(keep));
}

TexturePtr TextureHelper::RotateTexture(const TexturePtr &texture, bool clockwise)
{
    if (!texture)
        return nullptr;
    // Qt's y-down quarter turns are exact and take its rotation fast path.
    return Texture2D::FromImage(texture->image().transformed(QTransform().rotate(clockwise ? 90 : -90)));
}

TexturePtr TextureHelper::CopyPicture(const TexturePtr &texture)
{
    if (!texture)
        return nullptr;
    // Pixels are shared until written, and textures are never written: a new object is a full copy.
    return std::make_shared<Texture2D>(texture->image());
}

TexturePtr TextureHelper::ExchangeLayerColorTexture(const TexturePtr &inputTexture, const Color &mainColor,
                                                    const Color &subColor)
{
    if (!inputTexture)
        return nullptr;
    // The output depends only on r + g + b (0 .. 765), so one table serves every pixel.
    std::array<QRgb, 766> table{};
    for (size_t sum = 0; sum < table.size(); ++sum) {
        const float d = float(sum) / 765.0f;
        table[sum] = qRgba(toByte(d * subColor.r + (1.0f - d) * mainColor.r),
                           toByte(d * subColor.g + (1.0f - d) * mainColor.g),
                           toByte(d * subColor.b + (1.0f - d) * mainColor.b), 255);
    }

    const QImage input = argb(inputTexture);
    QImage output(input.size(), QImage::Format_ARGB32);
    if (output.isNull())
        return nullptr;
    for (int row = 0; row < input.height(); ++row) {
        const auto *in = reinterpret_cast<const QRgb *>(input.constScanLine(row));
        auto *out = reinterpret_cast<QRgb *>(output.scanLine(row));
        for (int x = 0; x < input.width(); ++x)
            out[x] = table[size_t(qRed(in[x]) + qGreen(in[x]) + qBlue(in[x]))];
    }
    return Texture2D::FromImage(std::move(output));
}

std::optional<DisplayPicture> TextureHelper::ToDisplayPicture(const TexturePtr &texture)
{
    if (!texture)
        return std::nullopt;
    return DisplayPicture{texture, QRectF(0, 0, texture->width(), texture->height()), QPointF(0, 0)};
}

VectorShape *TextureHelper::UpdateShapeImageType(VectorShape *shape, int imageType, qreal roundness)
{
    if (!shape)
        return nullptr;
    // Every type starts from the rounded rectangle, so no corner of an earlier type is left over.
    shape->SetShapeType(ShapeType::Rectangle);
    shape->SetRoundness(roundness);
    switch (imageType) {
    case 1:
        shape->SetRoundness(0);
        break;
    case 2:
        shape->SetShapeType(ShapeType::Ellipse);
        break;
    case 3:
        shape->SetShapeType(ShapeType::Triangle);
        break;
    case 4:
        shape->SetShapeType(ShapeType::Diamond);
        break;
    case 5:
        shape->SetShapeType(ShapeType::Pentagon);
        break;
    case 6:
        shape->SetShapeType(ShapeType::Hexagon);
        break;
    case 7:
        shape->SetShapeType(ShapeType::Star);
        break;
    default:
        break;
    }
    return shape;
}

} // namespace relmap
