/*
 * Fades a subtree and gates its input through groups on objects. Setting alpha writes the object's
 * Qt item opacity at once, while the static queries climb from an object to its root and combine
 * the groups they meet. With no group on that path they return 1.0 or true.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <algorithm>

namespace relmap {

CanvasGroup::CanvasGroup() = default;

CanvasGroup::~CanvasGroup()
{
    gameObject()->nodeItem()->setOpacity(1.0);
}

void CanvasGroup::SetAlpha(qreal alpha)
{
    m_alpha = std::clamp(alpha, 0.0, 1.0);
    gameObject()->nodeItem()->setOpacity(m_alpha);
}

qreal CanvasGroup::EffectiveAlpha(const GameObject *object)
{
    // The object's own groups count too: 0.5 here under 0.4 on the parent gives 0.2.
    qreal alpha = 1.0;
    for (; object; object = object->parent())
        for (auto *g : object->GetComponents<CanvasGroup>())
            alpha *= g->m_alpha;
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject *object)
{
    for (; object; object = object->parent())
        for (auto *g : object->GetComponents<CanvasGroup>())
            if (!g->m_interactable)
                return false;
    return true;
}

bool CanvasGroup::BlocksRaycasts(const GameObject *object)
{
    for (; object; object = object->parent())
        for (auto *g : object->GetComponents<CanvasGroup>())
            if (!g->m_blocksRaycasts)
                return false;
    return true;
}

} // namespace relmap
