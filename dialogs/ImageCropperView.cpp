/*
 * Shows a picture under a movable selection and cuts that selection out. The selection lives in
 * picture pixels with y running down, while the drawn pieces lie in viewport units with y running
 * up from the centre; m_view converts between the two. Drags, the wheel and pinches change m_view
 * or m_selection, and layout then places the picture, shade, frame and handles anew. Build has to
 * run before SetPicture, which needs the objects it creates.
 */
#include "dialogs/ImageCropperView.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "engine/UiGeometry.h"
#include "engine/VectorShape.h"

#include <QLineF>

#include <cmath>

namespace relmap {

using namespace CropGeometry;

namespace {

constexpr Color kShade{0, 0, 0, 0.55f};
// Same order as kHandleNames, as both are indexed together with m_handles.
constexpr Part kCorners[] = {Part::TopLeft, Part::TopRight, Part::BottomLeft, Part::BottomRight};
const char *const kHandleNames[] = {"HandleTopLeft", "HandleTopRight", "HandleBottomLeft", "HandleBottomRight"};
// One wheel notch zooms by this factor.
constexpr double kWheelStep = 1.2;

GameObject *part(const QString &name, GameObject *parent)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect({1, 1});
    return o;
}

// Sizes and centres an object on a viewport rectangle. An empty rectangle hides it, which is how a
// shade strip of no height or width disappears.
void place(GameObject *o, const QRectF &r)
{
    o->SetActive(!r.isEmpty());
    o->SetSize(r.size());
    o->SetLocalPosition(r.center());
}

// Works on the selection in picture pixels, where the smaller y is the upper edge. Anything that
// is no named corner ends up at the bottom right, so callers rule out Inside and Outside first.
QPointF cornerOf(const QRectF &r, Part corner)
{
    switch (corner) {
    case Part::TopLeft:
        return r.topLeft();
    case Part::TopRight:
        return r.topRight();
    case Part::BottomLeft:
        return r.bottomLeft();
    default:
        return r.bottomRight();
    }
}

} // namespace

void ImageCropperView::Build(GameObject *content, Text *sizeLabel)
{
    m_content = content;
    m_sizeLabel = sizeLabel;
    m_image = part(QStringLiteral("Picture"), content);
    // The pieces made here all refuse the pointer, so that presses fall through to the viewport,
    // where this component handles them.
    m_image->AddComponent<Image>()->SetRaycastTarget(false);
    const char *shadeNames[] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
    for (size_t i = 0; i < m_shade.size(); ++i) {
        m_shade[i] = part(QString::fromLatin1(shadeNames[i]), content);
        m_shade[i]->AddComponent<Image>(TexturePtr(), kShade)->SetRaycastTarget(false);
    }
    m_frame = part(QStringLiteral("Frame"), content);
    auto *outline = m_frame->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
    outline->SetOutline(Color::white(), 4);
    outline->SetRaycastTarget(false);
    for (size_t i = 0; i < m_handles.size(); ++i) {
        m_handles[i] = part(QString::fromLatin1(kHandleNames[i]), content);
        m_handles[i]->SetSize({44, 44});
        auto *dot = m_handles[i]->AddComponent<VectorShape>(ShapeType::Ellipse, Color::white());
        dot->SetOutline({0.12f, 0.14f, 0.2f, 1}, 3);
        dot->SetRaycastTarget(false);
    }
}

void ImageCropperView::SetPicture(TexturePtr picture, AspectRange range)
{
    m_picture = std::move(picture);
    m_range = range;
    const QSizeF size = m_picture ? QSizeF(m_picture->width(), m_picture->height()) : QSizeF();
    // A new picture starts over with a fitted view and a centred selection. Without a picture the
    // size is empty and layout returns early, leaving the pieces where they were.
    m_view = Fitted(size, viewportSize());
    m_selection = Centred(size, range);
    if (m_image)
        m_image->GetComponent<Image>()->SetTexture(m_picture);
    layout();
}

QSizeF ImageCropperView::viewportSize() const
{
    // The picture stops short of the viewport's edges, so handles on its border stay whole.
    return gameObject()->size() - QSizeF(2 * kInset, 2 * kInset);
}

QRect ImageCropperView::CutRect() const
{
    return m_picture ? CropGeometry::CutRect(m_selection, {m_picture->width(), m_picture->height()}, m_range)
                     : QRect();
}

TexturePtr ImageCropperView::Cut() const
{
    // Copies from the picture in its own pixels, so zooming the view has no effect on the result's
    // size.
    const QRect r = CutRect();
    return r.isEmpty() ? nullptr : Texture2D::FromImage(m_picture->image().copy(r));
}

QPointF ImageCropperView::local(QPointF screen) const
{
    // A point that can't be mapped counts as the viewport's centre.
    return UiGeometry::ScreenToLocal(gameObject(), screen).value_or(QPointF());
}

void ImageCropperView::zoom(double factor, QPointF about)
{
    // Update passes 1 + pinch, which a delta of -1 or less turns into zero or a negative scale.
    if (!m_picture || factor <= 0)
        return;
    m_view = Zoomed(m_view, factor, about, QSizeF(m_picture->width(), m_picture->height()), viewportSize(), kMaxZoom);
    layout();
}

void ImageCropperView::Update()
{
    // The first frame with two fingers just records their distance; later ones zoom by the ratio
    // to the frame before, so 200 growing to 220 zooms by 1.1 about the midpoint. Dropping the
    // grab keeps the pinch from dragging a corner as well.
    if (Input::touchCount() >= 2) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        const double spread = QLineF(a.position, b.position).length();
        if (m_pinching && m_spread > 0 && spread > 0)
            zoom(spread / m_spread, local((a.position + b.position) / 2));
        m_pinching = true;
        m_spread = spread;
        m_grab = Part::Outside;
        return;
    }
    // Makes the next pinch start from a fresh distance. m_pinching stays set on purpose, so a
    // finger left behind doesn't drag until OnEndDrag or a new drag clears it.
    m_spread = 0;
    if (const qreal pinch = Input::pinchDelta(); pinch != 0)
        zoom(1 + pinch, local(Input::mousePosition()));
}

void ImageCropperView::OnPointerDown(const PointerEventData &e)
{
    m_last = local(e.position);
}

void ImageCropperView::OnBeginDrag(const PointerEventData &e)
{
    // Fingers that pinched move nothing until they are all lifted.
    m_pinching = Input::touchCount() >= 2;
    // Hit-tests where the press began, not where the pointer is by now; the OnDrag call below then
    // makes up the distance already travelled.
    const QPointF at = local(e.pressPosition);
    m_grab = HitPart(m_view, m_selection, at, kHandleReach);
    // Keeps a corner from jumping under the pointer: with the corner at x 100 and the press at x
    // 90, the offset of 10 is added back on each move.
    m_grabOffset = m_grab == Part::Inside || m_grab == Part::Outside
                       ? QPointF()
                       : cornerOf(m_selection, m_grab) - ToPicture(m_view, at);
    m_last = at;
    OnDrag(e);
}

void ImageCropperView::OnDrag(const PointerEventData &e)
{
    if (!m_picture || m_pinching)
        return;
    const QPointF at = local(e.position);
    const QSizeF size(m_picture->width(), m_picture->height());
    switch (m_grab) {
    case Part::Outside:
        m_view = Panned(m_view, at - m_last, size, viewportSize());
        break;
    case Part::Inside:
        // Both points go through the same view, which turns the pointer's travel into picture
        // pixels at the current zoom.
        m_selection = Moved(m_selection, ToPicture(m_view, at) - ToPicture(m_view, m_last), size);
        break;
    default: {
        // A picture narrower than the least side lowers it: 20 by 400 pixels gives 20 instead of
        // 32.
        const double least = std::min({kMinSide, size.width(), size.height()});
        m_selection = Resized(m_selection, m_grab, ToPicture(m_view, at) + m_grabOffset, size, m_range, least);
        break;
    }
    }
    m_last = at;
    layout();
}

void ImageCropperView::OnEndDrag(const PointerEventData &)
{
    m_grab = Part::Outside;
    m_pinching = false;
}

void ImageCropperView::OnScroll(const PointerEventData &e)
{
    // A power makes opposite notches cancel out: one up gives 1.2, one down 1 / 1.2, two up 1.44.
    zoom(std::pow(kWheelStep, e.scrollDelta.y()), local(e.position));
}

void ImageCropperView::layout()
{
    if (!m_content || !m_picture)
        return;
    const QSizeF size(m_picture->width(), m_picture->height());
    place(m_image, QRectF(ToViewport(m_view, {0, size.height()}), ToViewport(m_view, {size.width(), 0})));

    // The shade covers the viewport outside the selection.
    const QSizeF shown = gameObject()->size();
    // Uses the full viewport, not viewportSize, so the inset around the picture is shaded too.
    const QRectF v(QPointF(-shown.width() / 2, -shown.height() / 2), shown);
    const QRectF s = SelectionInViewport(m_view, m_selection);
    const QRectF inner = s.intersected(v);
    // With y running up, bottom() is the upper edge on screen. If `inner` reaches from y -100 to
    // 300 in a viewport from -650 to 650, the top strip takes 300 to 650 and the bottom one -650
    // to -100. With the selection out of sight both edges become 650, so the bottom strip alone
    // covers everything.
    const double top = inner.isEmpty() ? v.bottom() : inner.bottom(), bottom = inner.isEmpty() ? v.bottom() : inner.top();
    place(m_shade[0], QRectF(QPointF(v.left(), top), QPointF(v.right(), v.bottom())));
    place(m_shade[1], QRectF(QPointF(v.left(), v.top()), QPointF(v.right(), bottom)));
    place(m_shade[2], QRectF(QPointF(v.left(), bottom), QPointF(inner.left(), top)).normalized());
    place(m_shade[3], QRectF(QPointF(inner.right(), bottom), QPointF(v.right(), top)).normalized());
    if (inner.isEmpty()) {
        m_shade[2]->SetActive(false);
        m_shade[3]->SetActive(false);
    }
    place(m_frame, s);
    for (size_t i = 0; i < m_handles.size(); ++i)
        m_handles[i]->SetLocalPosition(ToViewport(m_view, cornerOf(m_selection, kCorners[i])));

    // The label shows the same rectangle that Cut copies, so the size on screen is the size
    // delivered.
    const QRect cut = CutRect();
    if (m_sizeLabel)
        m_sizeLabel->SetText(QStringLiteral("%1 × %2").arg(cut.width()).arg(cut.height()));
}

} // namespace relmap
