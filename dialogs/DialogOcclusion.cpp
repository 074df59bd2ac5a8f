#include "dialogs/DialogOcclusion.h"

#include "editor/EditorTags.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "engine/UiGeometry.h"

namespace relmap {

namespace {

// The areas whose children (nodes, lines) can hide under a dialog.
const QString *const kAreas[] = {&EditorTags::ObjectsArea, &EditorTags::LinesArea};

} // namespace

DialogOcclusion::DialogOcclusion(GameObject *card, qreal cornerRadius) : m_card(card), m_radius(cornerRadius)
{
}

void DialogOcclusion::Start()
{
    // At once, so the dialog's first frame already skips them, and again once a diagram that has
    // just opened has drawn its nodes (until then they are hidden and none is taken).
    update();
    DelayMethod(kSettleFrames, [this] {
        m_ready = true;
        update();
    });
}

QTransform DialogOcclusion::placement() const
{
    // Zoom and panning move both areas; only they can bring a hidden node out from under the card.
    QTransform t;
    for (const QString *tag : kAreas)
        if (GameObject *area = GameObject::FindWithTag(*tag))
            t *= area->nodeItem()->sceneTransform();
    // A pan may scroll the view in place of moving the areas' items.
    if (const Engine *engine = Engine::current())
        t.translate(engine->viewShift().x(), engine->viewShift().y());
    return t;
}

void DialogOcclusion::Update()
{
    if (m_ready && placement() != m_placement)
        update();
}

QSet<const GameObject *> DialogOcclusion::covered() const
{
    QSet<const GameObject *> out;
    if (!m_card || !m_card->activeInHierarchy())
        return out;
    const std::optional<QRectF> card = m_card->screenRect();
    const QPointF shift = Engine::current() ? Engine::current()->viewShift() : QPointF();
    if (!card)
        return out;
    const QPointF perUnit = UiGeometry::PixelsPerUnit(m_card);
    const QRectF inside = card->adjusted(m_radius * perUnit.x(), m_radius * perUnit.y(),
                                         -m_radius * perUnit.x(), -m_radius * perUnit.y());
    for (const QString *tag : kAreas)
        if (GameObject *area = GameObject::FindWithTag(*tag))
            for (GameObject *o : area->children()) {
                // Only a culling node vouches for where all of its drawing lies.
                if (!o->cullsSubtree() || !o->activeSelf())
                    continue;
                const QRectF drawn = o->nodeItem()->sceneBoundingRect().translated(shift);
                if (!drawn.isEmpty() && inside.contains(drawn))
                    out.insert(o);
            }
    return out;
}

void DialogOcclusion::update()
{
    m_placement = placement();
    apply(covered());
}

void DialogOcclusion::apply(const QSet<const GameObject *> &hidden)
{
    // Only what changes is touched: showing and hiding again would repaint it all.
    if (hidden == m_hidden)
        return;
    for (const QString *tag : kAreas)
        if (GameObject *area = GameObject::FindWithTag(*tag))
            for (GameObject *o : area->children()) {
                const bool was = m_hidden.contains(o), is = hidden.contains(o);
                if (was != is)
                    o->nodeItem()->setVisible(!is && o->activeSelf() && !o->isDestroyed());
            }
    m_hidden = hidden;
}

void DialogOcclusion::OnDestroy()
{
    apply({});
    m_ready = false;
}

} // namespace relmap
