#include "editor/BackgroundController.h"

#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputState.h"
#include "engine/NodeItem.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "pictures/TextureHelper.h"

#include <QLineF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace relmap {

// Converts the config's pixel size to world units: 1080 x 1920 pixels at 100 a unit give 10.8 x
// 19.2. A zero or negative ratio leaves the pixels undivided.
QSizeF BackgroundController::CanvasWorldSize(const Config &config, double screenHeight, double pixelsPerUnit)
{
    const QSizeF pixels = config.LocalCanvasSize(screenHeight);
    return pixelsPerUnit > 0 ? pixels / pixelsPerUnit : pixels;
}

void BackgroundController::ResetForTests()
{
    _nowBackgroundColor = Color::black();
    _nowBackgroundAlpha = 0;
    _nowBackgroundTexture = nullptr;
    _nowIsRepeat = false;
    _previewsZoom = true;
    s_previewedFrom = 0;
}

// Looks the scene objects up on first use, so a public method may be called before Start. Once
// _common is set, later calls return at once. Parts not found stay null, and the users of these
// fields check for that.
void BackgroundController::bind()
{
    if (_common)
        return;
    _common = Common::Find();
    // Points at the config held by Common, so a scale written here changes the open diagram's own
    // settings.
    _config = _common ? &_common->config() : nullptr;
    _camvasBackground = gameObject()->Find(QStringLiteral("Panel"));
    _camvasObjectsArea = GameObject::FindWithTag(EditorTags::ObjectsArea);
    _camvasLinesArea = GameObject::FindWithTag(EditorTags::LinesArea);
    if (GameObject *menu = GameObject::FindWithTag(EditorTags::MainMenu))
        _scaleSlider = menu->Find(QStringLiteral("ScaleSlider"));
    if (GameObject *header = GameObject::FindWithTag(EditorTags::HeaderMenu))
        _title = header->Find(QStringLiteral("Title"));
    if (_scaleSlider)
        if (auto *slider = _scaleSlider->GetComponent<Slider>())
            slider->AddListener([this](double) { ObjectScale_OnValueChanged(_scaleSlider); });
}

void BackgroundController::Start()
{
    _nowBackgroundColor = Color::black();
    _nowBackgroundAlpha = 0;
    _nowBackgroundTexture = nullptr;
    _nowIsRepeat = false;
    s_previewedFrom = 0;
    bind();
}

void BackgroundController::ObjectScale_OnValueChanged(GameObject *o)
{
    bind();
    if (!_common || _common->IsOpenedDialog())
        return;
    _common->ClearAllObjectsSelect();
    if (o && _scaleSlider && o->name() == _scaleSlider->name())
        if (auto *slider = o->GetComponent<Slider>()) {
            const double rung = slider->value();
            // Below 0.2 the rungs step by a ratio, down to the zoom that fits the diagram.
            _config->DisplayScale = rung >= 2 ? float(rung) * 0.1f : float(m_ladder.ZoomAt(int(std::lround(rung))));
        }
    if (_previewsZoom && (m_wheelNext || handDown())) {
        previewZoom();
        return;
    }
    // A pinch or a slider drag under way zooms again in a moment: the lines follow by their area's
    // scale and are drawn anew once, when every pointer is up.
    m_linesHeld = Input::touchCount() > 0;
    UpdateBackground();
    m_linesHeld = false;
}

float BackgroundController::DrawnZoom(const Config &config)
{
    return s_previewedFrom > 0 ? s_previewedFrom : config.DisplayScale;
}

bool BackgroundController::handDown() const
{
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase != TouchPhase::Ended)
            return true;
    return Input::GetMouseButton(0) || Input::GetMouseButton(1);
}

void BackgroundController::previewZoom()
{
    if (!m_preview) {
        if (!_camvasObjectsArea)
            return UpdateBackground();
        m_preview = true;
        m_previewByHand = false;
        m_shownZoom = float(_camvasObjectsArea->localScale().x());
        const QPointF at = Camera::main().WorldToScreenPoint(_camvasObjectsArea->position());
        m_shownOrigin = QPointF(at.x(), engine().screenSize().height() - at.y());
    }
    // A step while the last one is being made: the nodes are drawn at that one meanwhile.
    m_settling = false;
    s_previewedFrom = float(_camvasObjectsArea->localScale().x());
    m_previewByHand = m_previewByHand || handDown();
    m_lastStep = Time::unscaledTime();
    showPreview();
}

void BackgroundController::showPreview()
{
    // The areas scale about their origin: the kept drawing scales about where that origin was, and
    // follows it where a pan has taken it since.
    const QPointF at = Camera::main().WorldToScreenPoint(_camvasObjectsArea->position());
    const QPointF origin(at.x(), engine().screenSize().height() - at.y());
    const qreal factor = m_shownZoom > 0 ? _config->DisplayScale / m_shownZoom : 1;
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.scale(factor, factor);
    t.translate(-m_shownOrigin.x(), -m_shownOrigin.y());
    engine().PreviewWorld(t, [this] { settlePreview(); });
}

void BackgroundController::endPreview()
{
    if (!m_preview)
        return;
    m_preview = false;
    m_settling = false;
    s_previewedFrom = 0;
    engine().EndWorldPreview();
}

void BackgroundController::settlePreview()
{
    // For a capture: the zoom made now, its lines a frame later as after any zoom.
    endPreview();
    applyBackground();
}

void BackgroundController::settleWhenDrawn()
{
    // The scaled drawing stays on screen while the zoom is made and its lines are drawn, so the
    // window repaints once, at the end.
    m_settling = true;
    s_previewedFrom = 0;
    applyBackground();
    DelayMethod(1, [this] {
        if (m_settling)
            endPreview();
    });
}

void BackgroundController::OnDestroy()
{
    endPreview();
}

void BackgroundController::UpdateBackground()
{
    bind();
    if (!_config || !_camvasBackground)
        return;
    // Whatever called, the zoom is made now.
    endPreview();
    applyBackground();
}

void BackgroundController::applyBackground()
{
    const Config &config = *_config;
    if (_title)
        if (auto *text = _title->GetComponent<Text>())
            text->SetText(config.Title);
    const QSizeF size =
        CanvasWorldSize(config, engine().screenSize().height(), Camera::main().pixelsPerUnit());
    GameObject *image = _camvasBackground->Find(QStringLiteral("Image"));
    GameObject *behind = _camvasBackground->Find(QStringLiteral("Behind"));
    _camvasBackground->SetSize(size);
    if (image)
        image->SetSize(size);
    if (behind)
        behind->SetSize(size);
    const QPointF zoom(config.DisplayScale, config.DisplayScale);
    for (GameObject *o : {_camvasBackground, _camvasObjectsArea, _camvasLinesArea})
        if (o)
            o->SetLocalScale(zoom);

    const bool unchanged = config.Background == _nowBackgroundTexture &&
                           config.BackColor == _nowBackgroundColor &&
                           config.BackgroundAlpha == _nowBackgroundAlpha && config.IsRepeat == _nowIsRepeat;
    if (!unchanged && image) {
        Color paint(config.BackColor.r, config.BackColor.g, config.BackColor.b, config.BackgroundAlpha);
        TexturePtr shown;
        if (config.Background) {
            const bool white = paint.r == 1 && paint.g == 1 && paint.b == 1;
            if (!white && paint.a >= 0.01f) {
                shown = TextureHelper::ExchangeLayerColorTexture(config.Background, paint, Color::white());
                paint = Color(1, 1, 1, config.BackgroundAlpha);
            } else {
                shown = config.Background;
            }
        }
        if (auto *bg = image->GetComponent<Image>()) {
            bg->SetColor(paint);
            bg->SetTexture(shown);
            // Tiles at the picture's own size, one canvas unit a pixel.
            bg->SetTiled(shown && config.IsRepeat ? QSizeF(shown->width(), shown->height()) : QSizeF());
        }
        ++m_paintCount;
        _nowBackgroundTexture = config.Background;
        _nowBackgroundColor = config.BackColor;
        _nowBackgroundAlpha = config.BackgroundAlpha;
        _nowIsRepeat = config.IsRepeat;
    }
    if (!_common)
        return;
    if (m_linesHeld)
        m_linesAwaitRedraw = true;
    else
        _common->RedrawLinesIn(1);
}

void BackgroundController::UpdateBackgroundPosition(QPointF position)
{
    bind();
    // Moved as one, the three let the view scroll its pixels in place of moving their items.
    Engine &engine = gameObject()->engine();
    engine.BeginViewScroll();
    if (_camvasBackground)
        _camvasBackground->SetPosition(position);
    if (_camvasObjectsArea)
        _camvasObjectsArea->SetPosition(position);
    // Lines are measured from the lines area's origin: moved along, they are where a redraw would
    // put them.
    if (_camvasLinesArea)
        _camvasLinesArea->SetPosition(position);
    engine.EndViewScroll();
    if (m_preview)
        showPreview();
}

void BackgroundController::NeutralCanvas()
{
    bind();
    if (!_config)
        return;
    UpdateBackgroundPosition({0, 0});
    // Must precede UpdateBackground, which reads the scale. The slider's 10 stands for the same
    // value.
    _config->DisplayScale = 1;
    if (_scaleSlider)
        if (auto *slider = _scaleSlider->GetComponent<Slider>())
            // The slider's handler would clear the selection; the value alone is wanted here.
            slider->SetValueWithoutNotify(10);
    UpdateBackground();
}

QRectF BackgroundController::DiagramBounds() const
{
    if (!_camvasObjectsArea)
        return {};
    // Every node's drawing, in the objects area's units; the canvas when there are none.
    const QTransform toArea = _camvasObjectsArea->nodeItem()->sceneTransform().inverted();
    QRectF bounds;
    for (int i = 0; i < _camvasObjectsArea->childCount(); ++i)
        if (const GameObject *node = _camvasObjectsArea->child(i); node->activeSelf() && !node->isDestroyed())
            bounds |= toArea.mapRect(node->nodeItem()->sceneBoundingRect());
    if (bounds.isEmpty() && _camvasBackground)
        bounds = toArea.mapRect(_camvasBackground->nodeItem()->mapRectToScene(_camvasBackground->rect()));
    return bounds;
}

std::optional<double> BackgroundController::FittingZoom(const QRectF &nodes, QRectF *free) const
{
    if (!_camvasObjectsArea || !nodes.isValid() || nodes.isEmpty())
        return std::nullopt;
    QRectF room = VisibleArea();
    constexpr double kMargin = 40;
    room.adjust(kMargin, kMargin, -kMargin, -kMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return std::nullopt;
    // Pixels per unit of the objects area at zoom 1 (the area is drawn at its own scale, which a
    // previewed zoom has not reached yet).
    const Camera &camera = Camera::main();
    const QTransform toWorld = _camvasObjectsArea->localToWorld();
    const double drawn = _camvasObjectsArea->localScale().x() > 0 ? _camvasObjectsArea->localScale().x() : 1;
    const double perUnit = QLineF(camera.WorldToScreenPoint(toWorld.map(QPointF(0, 0))),
                                  camera.WorldToScreenPoint(toWorld.map(QPointF(1, 0))))
                               .length() /
                           drawn;
    if (!(perUnit > 0))
        return std::nullopt;
    if (free)
        *free = room;
    return std::min(room.width() / (nodes.width() * perUnit), room.height() / (nodes.height() * perUnit));
}

void BackgroundController::RefreshLadder()
{
    bind();
    m_ladder = ZoomLadder(FittingZoom(DiagramBounds()).value_or(ZoomLadder::kTenthsFrom));
    // A diagram that shrank while zoomed out below its new lowest zoom stays at its zoom: the slider
    // would otherwise clamp its value and zoom (and clear the selection) by itself.
    if (_scaleSlider)
        if (auto *slider = _scaleSlider->GetComponent<Slider>())
            if (const int lowest = m_ladder.LowestRung();
                lowest < slider->range().minValue || (lowest > slider->range().minValue && slider->value() >= lowest))
                slider->SetRange(lowest, ZoomLadder::TopRung(), true);
}

void BackgroundController::FitCanvas()
{
    bind();
    FitView(DiagramBounds());
}

void BackgroundController::FitCanvas_OnClicked()
{
    bind();
    if (_common && !_common->IsOpenedDialog()) {
        _common->ClearAllObjectsSelect();
        FitCanvas();
    }
}

BackgroundController::View BackgroundController::CurrentView()
{
    bind();
    return {_config ? _config->DisplayScale : 1.0f, _camvasObjectsArea ? _camvasObjectsArea->position() : QPointF()};
}

void BackgroundController::ShowView(const View &view)
{
    bind();
    if (!_config)
        return;
    _config->DisplayScale = view.zoom;
    if (_scaleSlider)
        if (auto *slider = _scaleSlider->GetComponent<Slider>())
            slider->SetValueWithoutNotify(m_ladder.RungOf(view.zoom));
    UpdateBackground();
    UpdateBackgroundPosition(view.position);
}

QRectF BackgroundController::VisibleArea()
{
    const QSizeF screen = Camera::main().screenSize();
    QRectF free(QPointF(0, 0), screen);
    auto shown = [](const QString &tag) -> std::optional<QRectF> {
        GameObject *o = GameObject::FindWithTag(tag);
        return o && o->activeInHierarchy() ? o->screenRect() : std::nullopt;
    };
    if (const auto header = shown(EditorTags::HeaderMenu))
        free.setTop(std::max(free.top(), header->bottom()));
    if (const auto menu = shown(EditorTags::MainMenu))
        free.setBottom(std::min(free.bottom(), menu->top()));
    return free;
}

void BackgroundController::FitView(const QRectF &nodes, bool keepZoom)
{
    bind();
    if (!_config || !_camvasObjectsArea || !nodes.isValid())
        return;
    QRectF free;
    const std::optional<double> fits = FittingZoom(nodes, &free);
    if (!fits)
        return;
    const Camera &camera = Camera::main();
    const QSize screen = engine().screenSize();
    // The rungs reach down to the whole diagram, of which these nodes are a part.
    RefreshLadder();
    auto *slider = _scaleSlider ? _scaleSlider->GetComponent<Slider>() : nullptr;
    // A rung, as the slider shows the zoom: the one at or below the fit.
    const double zoom = std::min(m_ladder.ZoomAt(m_ladder.RungOf(*fits)), 1.0);
    // The zoom shown already: a pan alone, which draws no line anew.
    if (float(zoom) != _config->DisplayScale || !keepZoom) {
        _config->DisplayScale = float(zoom);
        if (slider)
            slider->SetValueWithoutNotify(m_ladder.RungOf(zoom));
        UpdateBackground();
    }

    const QPointF shown = camera.WorldToScreenPoint(_camvasObjectsArea->localToWorld().map(nodes.center()));
    // The camera's screen points have y up; the rects above have it down.
    const QPointF middle(free.center().x(), screen.height() - free.center().y());
    const QPointF shift = camera.ScreenToWorldPoint(middle) - camera.ScreenToWorldPoint(shown);
    UpdateBackgroundPosition(_camvasObjectsArea->position() + shift);
}

// The tap's version does nothing while a dialog is open; code that calls NeutralCanvas directly
// skips that check.
void BackgroundController::NeutralCanvas_OnClikc()
{
    bind();
    if (_common && !_common->IsOpenedDialog())
        NeutralCanvas();
}

void BackgroundController::Update()
{
    if (m_preview && !m_settling && !handDown() &&
        (m_previewByHand || Time::unscaledTime() - m_lastStep >= kWheelRest))
        settleWhenDrawn();
    if (m_linesAwaitRedraw && _common && Input::touchCount() == 0) {
        m_linesAwaitRedraw = false;
        _common->RedrawLinesIn(1);
    }
    // The lowest zoom follows the diagram's size, looked at now and then while nothing is held.
    if (!m_preview && !handDown() && Time::unscaledTime() >= m_ladderDue) {
        m_ladderDue = Time::unscaledTime() + kLadderEvery;
        RefreshLadder();
    }
    if (!_common || _common->IsOpenedDialog() || !_camvasBackground)
        return;
    GameObject *image = _camvasBackground->Find(QStringLiteral("Image"));
    if (!image)
        return;
    const QPointF pointer = Camera::main().ScreenToWorldPoint(Input::mousePosition());
    if (Input::GetMouseButtonDown(1)) {
        const QPointF at = image->position();
        _vecTapX = float(pointer.x() - at.x());
        _vecTapY = float(pointer.y() - at.y());
        m_panning = true;
        GameController::_movingObject = true;
    } else if (m_panning && Input::GetMouseButton(1)) {
        // No redraw: the lines move with their area.
        UpdateBackgroundPosition({pointer.x() - _vecTapX, pointer.y() - _vecTapY});
    }
    if (m_panning && Input::GetMouseButtonUp(1)) {
        m_panning = false;
        GameController::_movingObject = false;
    }
}

} // namespace relmap
