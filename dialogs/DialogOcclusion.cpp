#include "dialogs/DialogOcclusion.h"

#include "editor/EditorTags.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/UiGeometry.h"

namespace relmap {

namespace {

// The areas whose children (nodes, lines) can hide under a dialog.
const QString *const kAreas[] = {&EditorTags::ObjectsArea, &EditorTags::LinesArea};

} // namespace

DialogOcclusion::DialogOcclusion(GameObject *card, qreal cornerRadius) : m_card(card), m_radius(cornerRadius) {}

void DialogOcclusion::Start()
{
    DelayMethod(kSettleFrames, [this] {
        m_ready = true;
        hideCovered();
    });
}

QTransform DialogOcclusion::placement() const
{
    // Zoom and panning move both areas; only they can bring a hidden node out from under the card.
    QTransform t;
    for (const QString *tag : kAreas)
        if (GameObject *area = GameObject::FindWithTag(*tag))
            t *= area->nodeItem()->sceneTransform();
    return t;
}

void DialogOcclusion::Update()
{
    if (!m_ready || placement() == m_placement)
        return;
    restore();
    hideCovered();
}

void DialogOcclusion::hideCovered()
{
    m_placement = placement();
    if (!m_card || !m_card->activeInHierarchy())
        return;
    const std::optional<QRectF> card = m_card->screenRect();
    if (!card)
        return;
    const QPointF perUnit = UiGeometry::PixelsPerUnit(m_card);
    const QRectF inside = card->adjusted(m_radius * perUnit.x(), m_radius * perUnit.y(), -m_radius * perUnit.x(),
                                         -m_radius * perUnit.y());
    for (const QString *tag : kAreas) {
        GameObject *area = GameObject::FindWithTag(*tag);
        if (!area)
            continue;
        for (GameObject *o : area->children()) {
            // Only a culling node vouches for where all of its drawing lies.
            QGraphicsItem *item = o->nodeItem();
            if (!o->cullsSubtree() || !item->isVisible())
                continue;
            const QRectF drawn = item->sceneBoundingRect();
            if (!drawn.isEmpty() && inside.contains(drawn)) {
                item->setVisible(false);
                m_hidden.insert(o);
            }
        }
    }
}

void DialogOcclusion::restore()
{
    if (m_hidden.isEmpty())
        return;
    for (const QString *tag : kAreas)
        if (GameObject *area = GameObject::FindWithTag(*tag))
            for (GameObject *o : area->children())
                if (m_hidden.contains(o))
                    o->nodeItem()->setVisible(o->activeSelf() && !o->isDestroyed());
    m_hidden.clear();
}

void DialogOcclusion::OnDestroy()
{
    restore();
    m_ready = false;
}

} // namespace relmap
