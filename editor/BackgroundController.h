#pragma once

#include "core/Color.h"
#include "engine/Component.h"
#include "core/Texture2D.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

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

    void Start() override;
    void Update() override;

    void UpdateBackground();
    void UpdateBackgroundPosition(QPointF position);
    void NeutralCanvas();
    // Zooms out (never in past 1, never out past the slider's smallest zoom) until the rect of the
    // objects area, in its own units, fits between the header and the main menu, and centres it there.
    void FitView(const QRectF &nodes);
    void NeutralCanvas_OnClikc();
    void ObjectScale_OnValueChanged(GameObject *o);

    // How many times the background was painted anew (not merely re-laid out).
    int paintCount() const { return m_paintCount; }
    // A zoom made while a pointer was down whose lines are not drawn at it yet.
    bool linesAwaitRedraw() const { return m_linesAwaitRedraw; }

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
    bool m_panning = false;
    bool m_linesHeld = false;
    bool m_linesAwaitRedraw = false;
    int m_paintCount = 0;
};

} // namespace relmap
