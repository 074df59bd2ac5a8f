#pragma once

#include "engine/Component.h"

namespace relmap {

// Group alpha and interaction for a subtree: alpha multiplies down the tree (through Qt item opacity);
// interactable false keeps UI handlers below from reacting while they still catch the pointer;
// blocksRaycasts false lets the pointer pass through the subtree.
class CanvasGroup : public Component
{
public:
    CanvasGroup();
    ~CanvasGroup() override;

    qreal alpha() const { return m_alpha; }
    void SetAlpha(qreal alpha);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

    // The combined state of every group on the object and above it.
    static qreal EffectiveAlpha(const GameObject *object);
    static bool IsInteractable(const GameObject *object);
    static bool BlocksRaycasts(const GameObject *object);

private:
    qreal m_alpha = 1.0;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

} // namespace relmap
