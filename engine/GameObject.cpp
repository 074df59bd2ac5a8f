#include "engine/GameObject.h"

#include "engine/BoxCollider2D.h"
#include "engine/Canvas.h"
#include "engine/ChildChunks.h"
#include "engine/Engine.h"
#include "engine/NodeItem.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace relmap {

GameObject *GameObject::Create(const QString &name, GameObject *parent)
{
    return make(name, parent, false);
}

GameObject *GameObject::CreateCulling(const QString &name, GameObject *parent)
{
    return make(name, parent, true);
}

// Ownership goes to the engine's tree through adopt; the returned pointer is borrowed and dies
// with the object.
GameObject *GameObject::make(const QString &name, GameObject *parent, bool culls)
{
    Engine *engine = Engine::current();
    assert(engine && "GameObject::Create needs a running Engine");
    std::unique_ptr<GameObject> object(new GameObject(*engine, name));
    GameObject *raw = object.get();
    if (culls) {
        raw->m_cullsSubtree = true;
        raw->m_node->SetCulling(true);
    }
    engine->adopt(std::move(object), parent);
    // Done after adopt, when the parent link exists, so the walk upwards reaches culling ancestors
    // as well as this object.
    if (culls)
        raw->MarkDrawBoundsDirty();
    return raw;
}

GameObject::GameObject(Engine &engine, const QString &name)
    : m_engine(&engine), m_name(name), m_node(new NodeItem(this))
{
}

GameObject::~GameObject()
{
    m_engine->retag(this, m_tag, kUntagged);
    if (m_boundsQueued)
        m_engine->forgetBoundsUpdate(this);
    if (m_viewScrolled)
        m_engine->forgetViewScrolled(this);
    // Children and component items hang below our node: free them while it still exists. Last
    // first: Qt takes the last item of a child list out at once, the first by moving all the others
    // (freeing the 20,000 children of one area front to back took minutes).
    while (!m_children.empty())
        m_children.pop_back();
    while (!m_components.empty())
        m_components.pop_back();
    m_chunks.reset();
    ChildChunks::Touch(m_node);
    delete m_node;
}

void GameObject::SetActive(bool active)
{
    const bool flagBefore = m_activeSelf;
    m_activeSelf = active;
    m_node->setVisible(active && !m_destroyed);
    // Under a hidden object too: what it shows once shown changed, and showing it measures nothing
    // below it again.
    if (m_parent && flagBefore != active) {
        m_parent->MarkDrawBoundsDirty();
        ChildChunks::Touch(m_node);
    }
    refreshActiveInHierarchy();
}

// Combines the object's own switch with the parent's cached flag, so a parent must be updated
// before its children.
void GameObject::refreshActiveInHierarchy()
{
    const bool active = m_activeSelf && !m_destroyed && (!m_parent || m_parent->m_activeInHierarchy);
    if (active == m_activeInHierarchy)
        return; // the subtree below already agrees with this value
    m_activeInHierarchy = active;
    ++m_engine->m_structureVersion;
    for (auto &child : m_children)
        child->refreshActiveInHierarchy();
}

// Does nothing on an object already marked, be it directly or through a destroyed ancestor, whose
// teardown frees it anyway.
void GameObject::Destroy()
{
    if (m_destroyed)
        return;
    markDestroyed();
    m_node->setVisible(false);
    m_engine->scheduleDestroy(this);
}

// Sets the flags directly instead of using refreshActiveInHierarchy, which stops at objects
// already inactive; m_destroyed must reach those too.
void GameObject::markDestroyed()
{
    m_destroyed = true;
    m_activeInHierarchy = false;
    ++m_engine->m_structureVersion;
    for (auto &child : m_children)
        child->markDestroyed();
}

GameObject *GameObject::child(int index) const
{
    return index >= 0 && index < childCount() ? m_children[size_t(index)].get() : nullptr;
}

// Hands out a copy, so the child list may be reordered while a caller loops over the result.
std::vector<GameObject *> GameObject::children() const
{
    std::vector<GameObject *> out;
    out.reserve(m_children.size());
    for (const auto &c : m_children)
        out.push_back(c.get());
    return out;
}

// With worldPositionStays the local values are recomputed to fit the new parent; without it they
// are kept, and the object moves along with its new surroundings.
void GameObject::SetParent(GameObject *parent, bool worldPositionStays)
{
    if (parent == m_parent)
        return;
    // Starts at the new parent itself, so an object can become neither its own parent nor a child
    // of its descendant; either would close a cycle.
    for (const GameObject *p = parent; p; p = p->m_parent)
        if (p == this) {
            qWarning() << "GameObject::SetParent: refusing to put" << m_name << "below itself";
            return;
        }
    auto worldRotation = [](const GameObject *o) {
        qreal r = 0;
        for (; o; o = o->m_parent)
            r += o->m_rotation;
        return r;
    };
    auto worldScale = [](const GameObject *o) {
        QPointF s(1, 1);
        for (; o; o = o->m_parent)
            s = {s.x() * o->m_scale.x(), s.y() * o->m_scale.y()};
        return s;
    };
    // Taken before adopt, because all three depend on the old parent chain.
    const QPointF position = this->position();
    const qreal rotation = worldRotation(this);
    const QPointF scale = worldScale(this);

    m_engine->adopt(takeFromParent(), parent);

    if (worldPositionStays) {
        // Divides out the parent's share: world scale 2 below a parent of world scale 4 gives
        // local scale 0.5. Where the parent's scale is 0, the world scale is used as it is to
        // avoid a division by zero.
        const QPointF parentScale = worldScale(parent);
        m_rotation = rotation - worldRotation(parent);
        m_scale = {parentScale.x() != 0 ? scale.x() / parentScale.x() : scale.x(),
                   parentScale.y() != 0 ? scale.y() / parentScale.y() : scale.y()};
        SetPosition(position);
    }
}

std::unique_ptr<GameObject> GameObject::takeFromParent()
{
    return m_engine->release(this);
}

int GameObject::siblingIndex() const
{
    const auto siblings = m_parent ? m_parent->children() : m_engine->roots();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index)
{
    auto &list = m_parent ? m_parent->m_children : m_engine->m_roots;
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto &p) { return p.get() == this; });
    if (it == list.end())
        return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(self));
    ++m_engine->m_structureVersion;
    if (m_parent)
        m_parent->restack(size_t(index));
    else
        m_engine->restackRoots();
    if (m_parent && m_parent->m_chunks && !GetComponent<Canvas>())
        m_parent->m_chunks->Place(index);
}

void GameObject::ReorderChildren(const std::vector<GameObject *> &order)
{
    std::unordered_map<const GameObject *, size_t> rank;
    rank.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        if (!order[k] || order[k]->m_parent != this || !rank.emplace(order[k], k).second)
            return;
    std::vector<size_t> places;
    std::vector<std::unique_ptr<GameObject>> moved(order.size());
    places.reserve(order.size());
    for (size_t i = 0; i < m_children.size(); ++i)
        if (const auto it = rank.find(m_children[i].get()); it != rank.end()) {
            places.push_back(i);
            moved[it->second] = std::move(m_children[i]);
        }
    if (places.empty())
        return;
    for (size_t k = 0; k < places.size(); ++k)
        m_children[places[k]] = std::move(moved[k]);
    ++m_engine->m_structureVersion;
    restack(places.front());
    // Each moved child joins the chunk of its new neighbours, front to back, as a single move does.
    if (m_chunks)
        for (size_t place : places)
            if (!m_children[place]->GetComponent<Canvas>())
                m_chunks->Place(int(place));
}

// Renumbers the children from position from onwards so that keys rise strictly along the list.
// Keys before it must already do so, and from must not exceed the child count.
void GameObject::restack(size_t from)
{
    // Keys only grow, so a long session of making and freeing children would run them into the
    // range of a nested canvas's sort order; start afresh well before that.
    constexpr qreal kCompactAbove = 1e4;
    if (!m_children.empty() &&
        m_children.back()->m_stackKey > std::max(kCompactAbove, 2.0 * qreal(m_children.size())))
        from = 0;
    qreal key = from == 0 ? -1.0 : m_children[from - 1]->m_stackKey;
    for (size_t i = from; i < m_children.size(); ++i) {
        GameObject *c = m_children[i].get();
        key += 1.0;
        // Kept apart from the z value, which also mixes in the override: order 2 with key 3 gives
        // 2000003.
        c->m_stackKey = key;
        // A nested canvas sorts by its order first, then by sibling position.
        const qreal z = c->m_zOverride.value_or(0.0) * 1e6 + key;
        // setZValue is not free even when the value stays.
        if (c->m_node->zValue() != z)
            c->m_node->setZValue(z);
    }
}

GameObject *GameObject::Find(const QString &path) const
{
    // A child's own name, the most asked for, without splitting the path into a list.
    if (!path.isEmpty() && !path.contains(QLatin1Char('/'))) {
        for (const auto &c : m_children)
            if (!c->m_destroyed && c->m_name == path)
                return c.get();
        return nullptr;
    }
    const GameObject *at = this;
    const auto names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return nullptr;
    for (const QString &name : names) {
        const GameObject *next = nullptr;
        for (const auto &c : at->m_children)
            if (!c->m_destroyed && c->m_name == name) {
                next = c.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return const_cast<GameObject *>(at);
}

QString GameObject::path() const
{
    QStringList names;
    for (const GameObject *o = this; o; o = o->m_parent)
        names.prepend(o->m_name);
    return names.join(QLatin1Char('/'));
}

void GameObject::SetTag(const QString &tag)
{
    if (tag == m_tag)
        return;
    m_engine->retag(this, m_tag, tag);
    m_tag = tag;
}

GameObject *GameObject::FindWithTag(const QString &tag)
{
    // There is no indexed answer for the default tag; only then is the tree searched.
    if (auto tagged = Engine::current()->activeWithTag(tag))
        return tagged->empty() ? nullptr : tagged->front();
    return Engine::current()->FindActive([&tag](GameObject *o) { return o->m_tag == tag; });
}

std::vector<GameObject *> GameObject::FindGameObjectsWithTagInAnyOrder(const QString &tag)
{
    if (auto tagged = Engine::current()->activeWithTag(tag, false))
        return *tagged;
    return FindGameObjectsWithTag(tag);
}

std::vector<GameObject *> GameObject::FindGameObjectsWithTag(const QString &tag)
{
    if (auto tagged = Engine::current()->activeWithTag(tag))
        return *tagged;
    std::vector<GameObject *> out;
    // The callback returns false for each object, so FindActive never stops early and visits all
    // active objects.
    Engine::current()->FindActive([&](GameObject *o) {
        if (o->m_tag == tag)
            out.push_back(o);
        return false;
    });
    return out;
}

// The setters skip what changes nothing: controllers set their look every frame, and each real change
// re-measures the culling bounds above.
void GameObject::SetLocalPosition(QPointF position)
{
    // QPointF compares approximately, so differences within rounding error count as no change.
    if (position == m_position)
        return;
    m_position = position;
    applyTransform();
}

void GameObject::SetLocalScale(QPointF scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    applyTransform();
}

void GameObject::SetLocalRotation(qreal degrees)
{
    if (degrees == m_rotation)
        return;
    m_rotation = degrees;
    applyTransform();
}

QTransform GameObject::localTransform() const
{
    // The anchor offset is in the parent's coordinates, so this object's own scale and rotation do
    // not affect it.
    const QPointF at = m_position + anchorOffset();
    QTransform rotation;
    rotation.rotate(m_rotation);
    // Row vectors: scale, then rotate, then move.
    return QTransform::fromScale(m_scale.x(), m_scale.y()) * rotation *
           QTransform::fromTranslate(at.x(), at.y());
}

QTransform GameObject::localToWorld() const
{
    QTransform t = localTransform();
    // Ancestors are multiplied on the right, so the nearest parent applies first and the root
    // last.
    for (const GameObject *p = m_parent; p; p = p->m_parent)
        t = t * p->localTransform();
    return t;
}

QPointF GameObject::position() const
{
    return localToWorld().map(QPointF());
}

void GameObject::SetPosition(QPointF position)
{
    // Qt returns the identity for a matrix that cannot be inverted, so below a parent scaled to 0
    // the world position is taken as a local one.
    const QTransform toParent = m_parent ? m_parent->localToWorld().inverted() : QTransform();
    // localTransform adds the anchor offset again, so it is subtracted here.
    SetLocalPosition(toParent.map(position) - anchorOffset());
}

QPointF GameObject::anchorOffset() const
{
    if (!m_anchor || !m_parent || !m_parent->m_hasRect)
        return {};
    // Anchor (1, 0.5) in a 200 by 100 parent with pivot (0.5, 0.5) gives the offset (100, 0), the
    // middle of an outer edge.
    const QPointF d = *m_anchor - m_parent->m_pivot;
    return {d.x() * m_parent->m_size.width(), d.y() * m_parent->m_size.height()};
}

void GameObject::applyTransform()
{
    if (m_viewScrolled) {
        // The item stays put if the view can scroll instead, which the group's other moves decide.
        m_engine->m_scrollDirty = true;
        if (m_parent)
            m_parent->MarkDrawBoundsDirty();
        if (!m_engine->m_scrollBatch)
            m_engine->syncViewScroll();
        return;
    }
    m_node->setTransform(m_parent ? localTransform() : localTransform() * m_engine->rootShift(this));
    ChildChunks::Touch(m_node);
    if (m_parent)
        m_parent->MarkDrawBoundsDirty();
}

void GameObject::SetCullsSubtree(bool culls)
{
    if (culls == m_cullsSubtree)
        return;
    m_cullsSubtree = culls;
    m_node->SetCulling(culls);
    if (culls)
        MarkDrawBoundsDirty();
}

void GameObject::ChunkChildren()
{
    if (m_chunks)
        return;
    m_chunks = std::make_unique<ChildChunks>(*this);
    for (int i = 0; i < childCount(); ++i)
        if (!m_children[size_t(i)]->GetComponent<Canvas>())
            m_chunks->Place(i);
}

void GameObject::MarkDrawBoundsDirty()
{
    for (GameObject *o = this; o; o = o->m_parent) {
        ++o->m_subtreeRevision;
        if (o->m_cullsSubtree && !o->m_boundsQueued) {
            o->m_boundsQueued = true;
            m_engine->queueBoundsUpdate(o);
        }
    }
}

// True means a pointer query may skip the whole subtree at this point; an object that does not
// cull never allows that.
bool GameObject::cullsHitAt(QPointF scenePoint) const
{
    if (!m_cullsSubtree)
        return false;
    // A point on an edge must still reach the boxes, so the test is inclusive and a little wide.
    return !m_node->sceneTransform().mapRect(m_hitBounds).adjusted(-1, -1, 1, 1).contains(scenePoint);
}

void GameObject::updateSubtreeBounds()
{
    m_boundsQueued = false;
    if (!m_cullsSubtree || m_destroyed)
        return;
    // Drawn below only (the node paints nothing itself), and only what is shown: a template's hidden
    // layouts would otherwise widen every repaint of a moving node.
    // The same walk gathers what pointer queries can hit: rects and hit boxes of shown objects.
    QRectF bounds;
    QRectF hits;
    auto addHits = [&hits](const GameObject *o, const QTransform &toNode) {
        if (o->m_hasRect)
            hits |= toNode.mapRect(o->rect());
        for (const auto &c : o->m_components)
            if (const auto *box = dynamic_cast<const BoxCollider2D *>(c.get()))
                hits |= toNode.mapRect(box->localBox());
    };
    addHits(this, QTransform());
    std::vector<std::pair<const QGraphicsItem *, QTransform>> stack;
    for (const QGraphicsItem *c : m_node->childItems())
        stack.emplace_back(c, QTransform());
    while (!stack.empty()) {
        auto [item, above] = stack.back();
        stack.pop_back();
        // Hidden itself, not merely under a hidden ancestor: bounds taken while this object is hidden
        // must hold what it shows once shown, and nothing measures them again then.
        if (!item->isVisibleTo(item->parentItem()))
            continue;
        const QTransform toNode = item->itemTransform(item->parentItem()) * above;
        if (!(item->flags() & QGraphicsItem::ItemHasNoContents))
            bounds |= toNode.mapRect(item->boundingRect());
        if (item->type() == NodeItem::Type)
            addHits(static_cast<const NodeItem *>(item)->gameObject(), toNode);
        for (const QGraphicsItem *c : item->childItems())
            stack.emplace_back(c, toNode);
    }
    m_hitBounds = hits;
    // Antialiased edges reach half a pixel past the items' rects.
    bounds.adjust(-2, -2, 2, 2);
    m_node->SetSubtreeBounds(bounds);
}

void GameObject::SetRect(QSizeF size, QPointF pivot)
{
    // m_hasRect is part of the test, so a first call with an empty size still takes effect.
    if (m_hasRect && m_size == size && m_pivot == pivot)
        return;
    m_hasRect = true;
    m_size = size;
    m_pivot = pivot;
    rectChanged();
}

void GameObject::ClearRect()
{
    if (!m_hasRect)
        return;
    m_hasRect = false;
    m_size = {};
    rectChanged();
}

// Anchored children are placed again before the components are told, so the callbacks find them at
// their new positions.
void GameObject::rectChanged()
{
    MarkDrawBoundsDirty();
    for (auto &c : m_children)
        if (c->m_anchor)
            c->applyTransform();
    for (auto &c : m_components)
        if (!c->isDestroyed())
            c->OnRectTransformDimensionsChange();
}

void GameObject::SetAnchor(std::optional<QPointF> anchor)
{
    m_anchor = anchor;
    applyTransform();
}

// Places the pivot at the local origin: 200 by 100 with pivot (0.5, 0.5) gives a rect from (-100,
// -50) to (100, 50).
QRectF GameObject::rect() const
{
    if (!m_hasRect)
        return {};
    return {-m_pivot.x() * m_size.width(), -m_pivot.y() * m_size.height(), m_size.width(), m_size.height()};
}

std::optional<QRectF> GameObject::screenRect() const
{
    if (!m_hasRect)
        return std::nullopt;
    // The scene is laid out in screen pixels, so the node's scene transform lands on the screen.
    return m_node->sceneTransform().mapRect(rect()).translated(m_engine->viewShift());
}

Component *GameObject::attach(std::unique_ptr<Component> component)
{
    m_components.push_back(std::move(component));
    // Tells the engine that the components found by its frame walk may have changed.
    ++m_engine->m_structureVersion;
    MarkDrawBoundsDirty(); // it may be a hit box
    return m_components.back().get();
}

} // namespace relmap
