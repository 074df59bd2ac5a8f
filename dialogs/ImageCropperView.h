#pragma once

#include "core/Texture2D.h"
#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "pictures/CropGeometry.h"

#include <array>

namespace relmap {

class GameObject;
class Text;

// The cropper's picture with its selection, on the viewport of a clipping scroll view: drag the
// selection to move it, a corner to resize it, elsewhere to pan; pinch, the wheel or Ctrl+wheel
// zoom the view about the pointer. The selection is kept in picture pixels, so what is cut out
// keeps the selection's pixel size.
class ImageCropperView : public Component, public PointerHandler
{
public:
    static constexpr double kMaxZoom = 8;
    // Least selection side in picture pixels (smaller only for smaller pictures).
    static constexpr double kMinSide = 32;
    // How far from a corner (viewport units) a press still grabs it: a fingertip.
    static constexpr double kHandleReach = 80;
    // Room between the fitted picture and the viewport's edges (viewport units).
    static constexpr double kInset = 30;

    // Builds the picture, the shade, the frame and its handles below `content` (the clipped
    // content of the viewport this component sits on); `sizeLabel` shows the cut-out's pixel size.
    void Build(GameObject *content, Text *sizeLabel);
    void SetPicture(TexturePtr picture, AspectRange range);

    QRect CutRect() const;
    TexturePtr Cut() const;
    const CropGeometry::View &view() const { return m_view; }
    QRectF selection() const { return m_selection; }

    void Update() override;
    void OnPointerDown(const PointerEventData &e) override;
    void OnBeginDrag(const PointerEventData &e) override;
    void OnDrag(const PointerEventData &e) override;
    void OnEndDrag(const PointerEventData &e) override;
    void OnScroll(const PointerEventData &e) override;
    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }

private:
    QPointF local(QPointF screen) const;
    QSizeF viewportSize() const;
    void zoom(double factor, QPointF about);
    void layout();

    TexturePtr m_picture;
    AspectRange m_range;
    CropGeometry::View m_view;
    QRectF m_selection;

    CropGeometry::Part m_grab = CropGeometry::Part::Outside;
    QPointF m_grabOffset; // from the pointer to the grabbed corner, picture pixels
    QPointF m_last;       // the pointer's last place, viewport units
    bool m_pinching = false;
    double m_spread = 0;

    GameObject *m_content = nullptr;
    GameObject *m_image = nullptr;
    GameObject *m_frame = nullptr;
    std::array<GameObject *, 4> m_shade{};
    std::array<GameObject *, 4> m_handles{};
    Text *m_sizeLabel = nullptr;
};

} // namespace relmap
