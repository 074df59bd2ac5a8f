#pragma once

#include "engine/Component.h"

#include <QPointF>

namespace relmap {

class GameObject;
class ScrollView;

// A thin bar at the right edge of a dialog's scroll view, as long as the share of the content in
// view and placed where the view is: without it a view that ends between two rows looks complete.
// Hidden while everything fits. Sits on the scroll view's object.
class ScrollIndicator : public Component
{
public:
    static ScrollIndicator *Attach(ScrollView *view);

    void LateUpdate() override;

    static constexpr qreal kWidth = 10;
    static constexpr qreal kMinLength = 60;

private:
    ScrollView *m_view = nullptr;
    GameObject *m_bar = nullptr;
    qreal m_length = -1;
    QPointF m_at{-1e9, -1e9};
};

} // namespace relmap
