/*
 * Shows a thin bar at the right edge of a scroll view for how much of the content is in view and
 * where. Attach builds the bar and runs LateUpdate once to place it; each later run reads the
 * view's sizes and offset again and touches the bar only where something changed.
 */
#include "dialogs/ScrollIndicator.h"

#include "dialogs/DialogLook.h"
#include "engine/GameObject.h"
#include "engine/ScrollView.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <algorithm>

namespace relmap {

ScrollIndicator *ScrollIndicator::Attach(ScrollView *view)
{
    auto *indicator = view->gameObject()->AddComponent<ScrollIndicator>();
    indicator->m_view = view;
    indicator->m_bar =
        DialogLook::Place(QStringLiteral("ScrollIndicator"), view->gameObject(), {kWidth, kMinLength}, {});
    Color color = UiTheme::textSoft();
    color.a = 0.45f;
    auto *shape = indicator->m_bar->AddComponent<VectorShape>(ShapeType::Rectangle, color);
    shape->SetRoundness(kWidth / 2);
    shape->SetRaycastTarget(false);
    indicator->LateUpdate();
    return indicator;
}

void ScrollIndicator::LateUpdate()
{
    const QSizeF viewport = m_view->viewportSize();
    const qreal content = m_view->contentSize().height();
    const qreal range = m_view->maxOffset().y();
    // Also keeps the divisions below from dividing by zero.
    const bool shown = range > 0.5 && content > 0;
    if (m_bar->activeSelf() != shown)
        m_bar->SetActive(shown);
    if (!shown)
        return;
    // A viewport of 400 over content of 1600 gives a length of 100, unless kMinLength is larger.
    // Scrolled halfway, top is 0.5 * 300 = 150.
    const qreal length = std::max(kMinLength, viewport.height() * viewport.height() / content);
    // Past the ends the view stretches elastically; the bar stays at its end.
    const qreal share = std::clamp(m_view->offset().y() / range, 0.0, 1.0);
    const qreal top = share * (viewport.height() - length);
    // Positions count from the view's centre with y up: in that example y is 200 - 150 - 50 = 0,
    // the middle.
    const QPointF at(viewport.width() / 2 - kWidth, viewport.height() / 2 - top - length / 2);
    if (length != m_length)
        m_bar->SetRect({kWidth, length});
    if (at != m_at)
        m_bar->SetLocalPosition(at);
    m_length = length;
    m_at = at;
}

} // namespace relmap
