#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollMotion.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <vector>

class QGraphicsItem;

namespace relmap {

class ClipItem;

class GameObject;

// Scrolls a content object inside a viewport (by default the scroll view's own object) by drag, with
// inertia and an elastic edge, and by the wheel. The viewport clips what it shows. Offsets are in
// content units from the content's top-left corner at the viewport's top-left corner (y downwards),
// so a list that recycles its rows can read which rows are in view from offset() and viewportSize()
// and move them when told through the scrolled handlers.
class ScrollView : public Component, public PointerHandler
{
public:
    ScrollView();
    ~ScrollView() override;

    // A ready scroll view below parent: "<name>/Viewport/Content", the viewport filling the view and
    // the content as wide as the viewport and `contentHeight` tall.
    static ScrollView *Build(GameObject *parent, const QString &name, QSizeF size, qreal contentHeight = 0);

    GameObject *content() const { return m_content; }
    void SetContent(GameObject *content);
    GameObject *viewport() const;
    void SetViewport(GameObject *viewport);

    ScrollMotion::Settings settings() const { return m_motion.settings(); }
    void SetSettings(const ScrollMotion::Settings &settings);
    void SetAxes(bool horizontal, bool vertical);

    QPointF offset() const { return m_motion.offset(); }
    void SetOffset(QPointF offset);
    QPointF maxOffset() const { return m_motion.maxOffset(); }
    QSizeF viewportSize() const;
    QSizeF contentSize() const;
    QPointF velocity() const { return m_motion.velocity(); }
    void StopMovement() { m_motion.Stop(); }
    // 0 at the left / bottom end, 1 at the right / top end.
    qreal verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(qreal position);

    void AddScrolledListener(std::function<void(QPointF)> handler);
    void RemoveAllScrolledListeners();

    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(const PointerEventData &) override;
    void OnBeginDrag(const PointerEventData &) override;
    void OnDrag(const PointerEventData &e) override;
    void OnEndDrag(const PointerEventData &) override;
    void OnScroll(const PointerEventData &e) override;
    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }

private:
    void sync();
    void place();
    bool contentAlive() const;
    void releaseContent();

    ScrollMotion m_motion;
    GameObject *m_content = nullptr;
    GameObject *m_viewport = nullptr;
    QPointer<ClipItem> m_clip;
    bool m_clipMade = false;
    QGraphicsItem *m_contentNode = nullptr; // the content's node while it hangs below the clip
    QPointF m_notified;
    std::vector<std::function<void(QPointF)>> m_handlers;
    QMetaObject::Connection m_frameHook;
};

} // namespace relmap
