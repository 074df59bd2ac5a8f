#include "engine/Graphic.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"

#include <QGraphicsItem>

#include <unordered_map>
#include <vector>

namespace relmap {

// Graphics follow their object in their LateUpdate, inside the engine's walk over what is active, so
// the many that sit on inactive objects (a node's other layout, its hidden buttons) cost nothing per
// frame. What that walk cannot see is settled when the frame ends: graphics made during the frame,
// changes made after the updates, and graphics updated in the frame before but not in this one
// (disabled, or their object put inactive), which are hidden until they are updated again.
class GraphicFrameSync
{
public:
    static GraphicFrameSync &Of(Engine &engine)
    {
        static std::unordered_map<const Engine *, GraphicFrameSync> all;
        auto [it, made] = all.try_emplace(&engine);
        if (made) {
            QObject::connect(&engine, &Engine::frameFinished, &engine, [s = &it->second] { s->settle(); });
            QObject::connect(&engine, &QObject::destroyed, [key = &engine] { all.erase(key); });
        }
        return it->second;
    }

    quint64 pass() const { return m_pass; }

    void add(Graphic *g)
    {
        if (g->m_nowIndex >= 0)
            return;
        g->m_nowIndex = qsizetype(m_now.size());
        m_now.push_back(g);
    }

    void remove(Graphic *g)
    {
        if (g->m_nowIndex >= 0)
            m_now[size_t(g->m_nowIndex)] = nullptr;
        if (g->m_beforeIndex >= 0)
            m_before[size_t(g->m_beforeIndex)] = nullptr;
        g->m_nowIndex = g->m_beforeIndex = -1;
    }

private:
    void settle()
    {
        for (Graphic *g : m_before)
            if (g) {
                g->m_beforeIndex = -1;
                if (g->m_updatedPass != m_pass)
                    g->park();
            }
        for (size_t i = 0; i < m_now.size(); ++i)
            if (Graphic *g = m_now[i]) {
                g->m_nowIndex = -1;
                g->m_beforeIndex = qsizetype(i);
                g->sync();
            }
        std::swap(m_before, m_now);
        m_now.clear();
        ++m_pass;
    }

    std::vector<Graphic *> m_now;    // updated in this frame, or made during it
    std::vector<Graphic *> m_before; // updated in the frame before
    quint64 m_pass = 1;
};

Graphic::Graphic() : m_frameSync(&GraphicFrameSync::Of(engine()))
{
    m_frameSync->add(this);
}

Graphic::~Graphic()
{
    m_frameSync->remove(this);
    delete m_item;
}

void Graphic::adopt(QGraphicsItem *item)
{
    m_item = item;
    m_item->setParentItem(gameObject()->nodeItem());
    m_item->setZValue(m_sortingOrder);
    m_item->setVisible(m_shown);
}

void Graphic::SetColor(Color color)
{
    if (color == m_color)
        return;
    m_color = color;
    Refresh();
}

void Graphic::SetStateTint(Color tint)
{
    if (tint == m_stateTint)
        return;
    m_stateTint = tint;
    Refresh();
}

Color Graphic::effectiveColor() const
{
    return {m_color.r * m_stateTint.r, m_color.g * m_stateTint.g, m_color.b * m_stateTint.b,
            m_color.a * m_stateTint.a};
}

void Graphic::SetSortingOrder(int order)
{
    m_sortingOrder = order;
    if (m_item)
        m_item->setZValue(order);
}

void Graphic::Refresh()
{
    m_lastRect = gameObject()->rect();
    if (m_item)
        apply(m_lastRect);
}

void Graphic::LateUpdate()
{
    m_updatedPass = m_frameSync->pass();
    m_frameSync->add(this);
    sync();
}

void Graphic::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (m_item)
        m_item->setVisible(shown);
}

void Graphic::park()
{
    // Its object may come back active during some frame; until its next update it stays hidden
    // rather than show what it was when it left.
    setShown(false);
}

void Graphic::sync()
{
    if (isDestroyed())
        return;
    setShown(enabled());
    if (gameObject()->rect() != m_lastRect)
        Refresh();
}

} // namespace relmap
