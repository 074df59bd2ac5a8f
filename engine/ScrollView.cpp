/*
 * Connects the scroll motion to scene objects: pointer events and frame time go into m_motion, and
 * place turns its offset into the content's local position and tells the listeners. The content's
 * node hangs under a clip item that is sized to the viewport's rect. sync repairs these links
 * after a frame and when the viewport, content or settings change. Extents are refreshed before a
 * drag, a wheel turn or a step, since the sizes may have changed in the meantime.
 */
#include "engine/ScrollView.h"

#include "engine/ClipItem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/UiGeometry.h"

namespace relmap {

ScrollView::ScrollView()
{
    // Content and viewport may be resized or re-parented by anyone; catch up after every frame too.
    m_frameHook = QObject::connect(&engine(), &Engine::frameFinished, [this] {
        if (!isDestroyed())
            sync();
    });
}

ScrollView::~ScrollView()
{
    QObject::disconnect(m_frameHook);
    releaseContent();
    delete m_clip;
}

void ScrollView::OnDestroy()
{
    // Every object is still in memory here, whatever is being freed with us.
    QObject::disconnect(m_frameHook);
    releaseContent();
    delete m_clip;
}

bool ScrollView::contentAlive() const
{
    // A content freed on its own leaves the clip's children; only our content ever hangs there.
    if (!m_content)
        return false;
    if (!m_contentNode)
        return true;
    // Only the address is compared, never followed, so the test also works when the node has
    // already been freed.
    return m_clip && m_clip->childItems().contains(m_contentNode);
}

void ScrollView::releaseContent()
{
    // Hand the content back to its own parent's node, or it would go with the clip.
    if (m_contentNode && contentAlive() && m_content->parent())
        m_content->nodeItem()->setParentItem(m_content->parent()->nodeItem());
    if (!contentAlive())
        m_content = nullptr;
    m_contentNode = nullptr;
}

ScrollView *ScrollView::Build(GameObject *parent, const QString &name, QSizeF size, qreal contentHeight)
{
    GameObject *root = GameObject::Create(name, parent);
    root->SetRect(size);
    GameObject *viewport = GameObject::Create(QStringLiteral("Viewport"), root);
    viewport->SetRect(size);
    GameObject *content = GameObject::Create(QStringLiteral("Content"), viewport);
    content->SetRect({size.width(), contentHeight}, {0.5, 1.0});
    auto *view = root->AddComponent<ScrollView>();
    view->SetViewport(viewport);
    view->SetContent(content);
    return view;
}

GameObject *ScrollView::viewport() const
{
    // A clip that was made and is now null means the viewport went away with it. Its pointer must
    // not be used any more, so the view's own object stands in.
    const bool gone = m_viewport && m_clipMade && !m_clip;
    return m_viewport && !gone ? m_viewport : gameObject();
}

void ScrollView::SetViewport(GameObject *viewport)
{
    releaseContent();
    delete m_clip;
    // A clip deleted on purpose must not look like a freed viewport to the sync below.
    m_clipMade = false;
    m_viewport = viewport;
    sync();
}

void ScrollView::SetContent(GameObject *content)
{
    releaseContent();
    m_content = content;
    if (m_content)
        m_content->SetAnchor(std::nullopt);
    m_motion.SetOffset({});
    sync();
}

void ScrollView::SetSettings(const ScrollMotion::Settings &settings)
{
    m_motion.SetSettings(settings);
    sync();
}

void ScrollView::SetAxes(bool horizontal, bool vertical)
{
    auto s = m_motion.settings();
    s.horizontal = horizontal;
    s.vertical = vertical;
    SetSettings(s);
}

QSizeF ScrollView::viewportSize() const
{
    return viewport()->size();
}

QSizeF ScrollView::contentSize() const
{
    return m_content ? m_content->size() : QSizeF();
}

void ScrollView::SetOffset(QPointF offset)
{
    m_motion.SetExtents(viewportSize(), contentSize());
    m_motion.SetOffset(offset);
    place();
}

qreal ScrollView::verticalNormalizedPosition() const
{
    const qreal max = m_motion.maxOffset().y();
    // With 400 units to scroll and an offset of 100 this gives 0.75. Content that fits the
    // viewport counts as being at the top, 1.
    return max > 0 ? 1.0 - m_motion.offset().y() / max : 1.0;
}

void ScrollView::SetVerticalNormalizedPosition(qreal position)
{
    // maxOffset below depends on these sizes, so stale ones would turn the position into a wrong
    // offset.
    m_motion.SetExtents(viewportSize(), contentSize());
    SetOffset({m_motion.offset().x(), (1.0 - position) * m_motion.maxOffset().y()});
}

void ScrollView::AddScrolledListener(std::function<void(QPointF)> handler)
{
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void ScrollView::RemoveAllScrolledListeners()
{
    m_handlers.clear();
}

void ScrollView::sync()
{
    if (m_viewport && m_clipMade && !m_clip) {
        // The viewport was freed on its own (its node took the clip along): nothing left to scroll.
        m_viewport = nullptr;
        m_content = nullptr;
        m_contentNode = nullptr;
        m_clipMade = false;
    }
    if (!contentAlive()) {
        m_content = nullptr;
        m_contentNode = nullptr;
    }
    GameObject *view = viewport();
    if (!m_clip) {
        m_contentNode = nullptr;
        m_clip = new ClipItem(view->nodeItem());
        m_clipMade = true;
    }
    m_clip->SetRect(view->rect());
    if (m_content) {
        // The content is taken over only while it is a direct child of the viewport object. This
        // is the one place that records m_contentNode, on which contentAlive and releaseContent
        // rely.
        if (m_content->parent() == view && m_content->nodeItem()->parentItem() != m_clip) {
            m_content->nodeItem()->setParentItem(m_clip);
            m_contentNode = m_content->nodeItem();
        }
        // The clip stands in for the content among the viewport node's children, so it takes over
        // its stacking order.
        m_clip->setZValue(m_content->nodeItem()->zValue());
    }
    // Has to come before place, because a clamped motion may move its offset to fit the new sizes.
    m_motion.SetExtents(viewportSize(), contentSize());
    place();
}

void ScrollView::place()
{
    if (m_content && contentAlive() && !(m_viewport && m_clipMade && !m_clip)) {
        // Content's top-left corner on the viewport's top-left corner, then moved by the offset.
        const QRectF v = viewport()->rect(), c = m_content->rect();
        // With y up, bottom() is the larger y and so the top edge. If the viewport's top is at 100
        // and the content's at 0, the content rests at y 100, and an offset of 30 raises it to
        // 130.
        const QPointF rest(v.left() - c.left(), v.bottom() - c.bottom());
        const QPointF o = m_motion.offset();
        m_content->SetLocalPosition(rest + QPointF(-o.x(), o.y()));
    }
    if (m_motion.offset() != m_notified) {
        // Recorded before the calls, or a handler that leads back here would set off the same
        // notification again without end. The loop runs over a copy so that handlers may add or
        // remove listeners.
        m_notified = m_motion.offset();
        const auto handlers = m_handlers;
        for (const auto &h : handlers)
            h(m_notified);
    }
}

void ScrollView::Update()
{
    m_motion.SetExtents(viewportSize(), contentSize());
    m_motion.Step(engine().clock().unscaledDeltaTime);
    place();
}

void ScrollView::OnPointerDown(const PointerEventData &)
{
    // Pressing halts a glide, but stretched elastic content still springs back, since Step works
    // that out from the offset.
    m_motion.Stop();
}

void ScrollView::OnBeginDrag(const PointerEventData &)
{
    // BeginDrag uses these sizes to undo a stretch, so they have to be current.
    m_motion.SetExtents(viewportSize(), contentSize());
    m_motion.BeginDrag();
}

void ScrollView::OnDrag(const PointerEventData &e)
{
    // Turns pixels into content units: at 2 pixels per unit, moving 10 pixels up adds 5 to the raw
    // offset. A scale of zero or less can't be divided by, so that movement is dropped.
    const QPointF ppu = UiGeometry::PixelsPerUnit(viewport());
    if (ppu.x() <= 0 || ppu.y() <= 0)
        return;
    // The finger moving up (y up on screen) pulls the content up: the offset grows.
    m_motion.Drag({-e.delta.x() / ppu.x(), e.delta.y() / ppu.y()});
    place();
}

void ScrollView::OnEndDrag(const PointerEventData &)
{
    m_motion.EndDrag();
}

void ScrollView::OnScroll(const PointerEventData &e)
{
    m_motion.SetExtents(viewportSize(), contentSize());
    m_motion.Wheel(e.scrollDelta);
    place();
}

} // namespace relmap
