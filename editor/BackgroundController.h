#pragma once

#include "core/Color.h"
#include "editor/ZoomLadder.h"
#include "engine/Component.h"
#include "core/Texture2D.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace relmap {

class Common;
struct Config;
class GameObject;

// The canvas as a whole: its size, the zoom of canvas, nodes and lines, the background paint, the
// title, panning with pointer 1, and the way back to the centre at zoom 1.
class BackgroundController : public Component
{
public:
    // Last painted, for the screen; reset when the editor starts.
    static inline Color _nowBackgroundColor = Color::black();
    static inline float _nowBackgroundAlpha = 0;
    static inline TexturePtr _nowBackgroundTexture;
    static inline bool _nowIsRepeat = false;

    // The canvas in world units for a canvas size in canvas units on a screen that tall.
    static QSizeF CanvasWorldSize(const Config &config, double screenHeight, double pixelsPerUnit);

    // Zooms made by the user's hand (a pinch, the wheel, the slider dragged) show the last drawing
    // scaled until the hand rests, then are made once; off, each step is made at once.
    static inline bool _previewsZoom = true;
    // The zoom the canvas is drawn at: a previewed zoom is not drawn yet, so nodes keep their looks.
    static float DrawnZoom(const Config &config);
    // How long the wheel rests before its zoom is made.
    static constexpr double kWheelRest = 0.05;
    // The class-wide paint cache and zoom preview as at the app's start.
    static void ResetForTests();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateBackground();
    void UpdateBackgroundPosition(QPointF position);
    void NeutralCanvas();
    // Where the view stands: the zoom and the canvas's place. Shown again as it was.
    struct View
    {
        float zoom = 1;
        QPointF position;
    };
    View CurrentView();
    void ShowView(const View &view);
    // What the user sees of the canvas: the screen (pixels, top-left origin) between the header and
    // the main menu where they are shown.
    static QRectF VisibleArea();
    // Zooms out (never in past 1, never out past the lowest rung) until the rect of the
    // objects area, in its own units, fits between the header and the main menu, and centres it there.
    // With keepZoom, a zoom that is already the one it comes to is not made again (nor the lines
    // redrawn): the view only pans.
    void FitView(const QRectF &nodes, bool keepZoom = false);
    void NeutralCanvas_OnClikc();
    // The whole diagram in the visible area (FitView of every node, or of the canvas without any).
    void FitCanvas();
    void FitCanvas_OnClicked();
    // Every node's drawing in the objects area's units (the canvas when there are none), and the zoom
    // at which such a rect fits the visible area with a margin (*free gets that room, screen pixels).
    QRectF DiagramBounds() const;
    std::optional<double> FittingZoom(const QRectF &nodes, QRectF *free = nullptr) const;
    // The rungs the hand zooms through, down to the zoom that fits the diagram as it is now.
    const ZoomLadder &ladder() const { return m_ladder; }
    void RefreshLadder();
    void ObjectScale_OnValueChanged(GameObject *o);
    // Zooms come from the wheel meanwhile: no pointer shows when the hand rests.
    void SetWheelZooming(bool on) { m_wheelNext = on; }

    // How many times the background was painted anew (not merely re-laid out).
    int paintCount() const { return m_paintCount; }
    // A zoom made while a pointer was down whose lines are not drawn at it yet.
    bool linesAwaitRedraw() const { return m_linesAwaitRedraw || m_preview; }
    // A zoom shown as the last drawing scaled, not yet made.
    bool previewsZoom() const { return m_preview; }

    Common *_common = nullptr;
    Config *_config = nullptr;
    GameObject *_camvasBackground = nullptr;
    GameObject *_camvasObjectsArea = nullptr;
    GameObject *_camvasLinesArea = nullptr;
    GameObject *_scaleSlider = nullptr;
    GameObject *_title = nullptr;
    float _vecTapX = 0, _vecTapY = 0;

private:
    void bind();
    bool handDown() const;
    void previewZoom();
    void showPreview();
    void settlePreview();
    void settleWhenDrawn();
    void applyBackground();
    void endPreview();
    bool m_panning = false;
    bool m_linesHeld = false;
    bool m_linesAwaitRedraw = false;
    int m_paintCount = 0;
    ZoomLadder m_ladder;
    static constexpr double kLadderEvery = 1.0;
    double m_ladderDue = 0;
    static inline float s_previewedFrom = 0; // the drawn zoom while a preview is shown, else 0
    bool m_wheelNext = false;
    bool m_preview = false;
    bool m_settling = false; // made, shown once its lines are drawn
    bool m_previewByHand = false; // a step came with a pointer down: made once every pointer is up
    double m_lastStep = 0;
    float m_shownZoom = 1;  // the zoom the areas are drawn at
    QPointF m_shownOrigin;  // where the areas' origin was on the screen (pixels, y down) when kept
};

} // namespace relmap
