#pragma once

#include "engine/Component.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

namespace relmap {

class ChildChunks;
class Engine;
class NodeItem;

// A scene object: name, tag, active flag, ordered children, a y-up local transform, an optional rect
// and components. Objects live in the tree of the current Engine and are made with Create(); the tree
// owns them. Destroy() hides the object at once and frees it at the end of the frame.
//
// Templates are plain factory functions that build a subtree and return its root, for example
//     GameObject *MakePersonNode(GameObject *parent) { auto *o = GameObject::Create("Person", parent); ... }
// Class-wide (static) state of components is not touched by scene loads, so it outlives every scene.
class GameObject
{
public:
    // A new object below parent (nullptr: a root of the scene), last among its siblings.
    static GameObject *Create(const QString &name = QStringLiteral("GameObject"),
                              GameObject *parent = nullptr);
    // Made culling its subtree (SetCullsSubtree) before it joins the scene: turning culling on for
    // an object already there makes Qt re-file it and everything below it in its scene index.
    static GameObject *CreateCulling(const QString &name, GameObject *parent = nullptr);
    ~GameObject();
    GameObject(const GameObject &) = delete;
    GameObject &operator=(const GameObject &) = delete;

    Engine &engine() const { return *m_engine; }
    NodeItem *nodeItem() const { return m_node; }

    const QString &name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    const QString &tag() const { return m_tag; }
    void SetTag(const QString &tag);
    static inline const QString kUntagged = QStringLiteral("Untagged");
    bool CompareTag(const QString &tag) const { return m_tag == tag; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Hidden at once, skipped by look-ups at once, OnDestroy and freed at the end of the frame.
    void Destroy();
    bool isDestroyed() const { return m_destroyed; }

    // Hierarchy. Sibling order is draw order: later siblings draw on top.
    GameObject *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    GameObject *child(int index) const;
    std::vector<GameObject *> children() const;
    void SetParent(GameObject *parent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(INT_MAX); }
    // Puts these children, in this order, into the places they hold among the children; the others
    // keep theirs. One pass for all, where SetSiblingIndex takes one per child. Ignored unless each
    // is a child, listed once.
    void ReorderChildren(const std::vector<GameObject *> &order);
    // Path of names below this object ("A/B/C"); destroyed objects are not found, inactive ones are.
    GameObject *Find(const QString &path) const;
    // Names from the scene root, "Root/Child/Leaf".
    QString path() const;

    // Scene-wide look-ups over active objects, in scene order (depth first).
    static GameObject *FindWithTag(const QString &tag);
    static std::vector<GameObject *> FindGameObjectsWithTag(const QString &tag);
    // The same in no particular order, without the sort into scene order that costs milliseconds
    // over thousands of objects: for callers that treat them all alike.
    static std::vector<GameObject *> FindGameObjectsWithTagInAnyOrder(const QString &tag);

    // Local transform, y-up: position, scale, rotation about z in degrees (counter-clockwise).
    QPointF localPosition() const { return m_position; }
    void SetLocalPosition(QPointF position);
    QPointF localScale() const { return m_scale; }
    void SetLocalScale(QPointF scale);
    qreal localRotation() const { return m_rotation; }
    void SetLocalRotation(qreal degrees);
    // Position in the space of the layer the object is in (world units, or canvas units on a canvas).
    QPointF position() const;
    void SetPosition(QPointF position);
    // Local -> layer space, and the transform to the parent.
    QTransform localToWorld() const;
    QTransform localTransform() const;

    // Optional rect: size in local units and pivot from the lower left (0.5, 0.5 = centre). With an
    // anchor, localPosition is measured from that point of the parent's rect instead of its origin.
    bool hasRect() const { return m_hasRect; }
    QSizeF size() const { return m_size; }
    QPointF pivot() const { return m_pivot; }
    void SetRect(QSizeF size, QPointF pivot = {0.5, 0.5});
    void SetSize(QSizeF size) { SetRect(size, m_pivot); }
    void SetPivot(QPointF pivot) { SetRect(m_size, pivot); }
    void ClearRect();
    std::optional<QPointF> anchor() const { return m_anchor; }
    void SetAnchor(std::optional<QPointF> anchor);
    // The rect in local y-up units (empty when there is none).
    QRectF rect() const;
    // The rect on screen in pixels, top-left origin (bounding box if rotated); none without a rect.
    std::optional<QRectF> screenRect() const;

    // Lets the screen skip this whole subtree when it lies out of the painted area, by keeping the
    // bounds of everything drawn below up to date at the end of each frame in which something below
    // changed. For subtrees of many small parts (diagram nodes); costs a bounds walk of the subtree
    // when it changes. Components that draw items of their own (not through Graphic) call
    // MarkDrawBoundsDirty when their drawing changes size.
    void SetCullsSubtree(bool culls);
    bool cullsSubtree() const { return m_cullsSubtree; }
    void MarkDrawBoundsDirty();
    // Counts the changes below this object that MarkDrawBoundsDirty sees (a part moved, resized,
    // shown or hidden, a drawing resized), its own transform excepted: a caller that reads its
    // parts every frame reads them again only when this moved on.
    quint64 subtreeRevision() const { return m_subtreeRevision; }
    // Files the children's items in chunks that the screen tests as one (ChildChunks): for an object
    // of thousands of culling children that draws nothing itself.
    void ChunkChildren();
    // For pointer queries: whether nothing below a culling subtree can be hit at this scene point.
    bool cullsHitAt(QPointF scenePoint) const;

    // Components, in the order they were added.
    template <typename T, typename... Args> T *AddComponent(Args &&...args);
    template <typename T> T *GetComponent() const;
    template <typename T> std::vector<T *> GetComponents() const;
    template <typename T> T *GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T *GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }

private:
    friend class Engine;
    friend class Component;
    friend class Canvas;
    explicit GameObject(Engine &engine, const QString &name);
    static GameObject *make(const QString &name, GameObject *parent, bool culls);

    Component *attach(std::unique_ptr<Component> component);
    void markDestroyed();
    // Brings the cached activeInHierarchy of this subtree in line after a change of the active flag,
    // the parent or destruction; stops where nothing changes.
    void refreshActiveInHierarchy();
    void applyTransform();
    void rectChanged();
    void updateSubtreeBounds();
    // Gives the children from `from` on stacking keys above their predecessor's. Keys may have gaps
    // (a freed sibling leaves its key unused), so neither appending nor freeing touches the others.
    void restack(size_t from = 0);
    QPointF anchorOffset() const;
    std::unique_ptr<GameObject> takeFromParent();

    Engine *m_engine;
    QString m_name;
    QString m_tag = kUntagged;
    bool m_activeSelf = true;
    bool m_destroyed = false;
    bool m_activeInHierarchy = true;
    GameObject *m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    NodeItem *m_node = nullptr;
    QPointF m_position;
    QPointF m_scale{1.0, 1.0};
    qreal m_rotation = 0.0;
    bool m_hasRect = false;
    QSizeF m_size;
    QPointF m_pivot{0.5, 0.5};
    std::optional<QPointF> m_anchor;
    std::optional<qreal> m_zOverride;
    qreal m_stackKey = 0.0;
    bool m_cullsSubtree = false;
    bool m_boundsQueued = false;
    quint64 m_subtreeRevision = 0;
    bool m_viewScrolled = false; // in the engine's view scroll group
    std::unique_ptr<ChildChunks> m_chunks;
    QRectF m_hitBounds; // local; what a pointer query can find below, kept with the culling bounds
};

template <typename T, typename... Args> T *GameObject::AddComponent(Args &&...args)
{
    static_assert(std::is_base_of_v<Component, T>);
    Component::ConstructionScope scope(this);
    auto *c = static_cast<T *>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
    // A class that overrides none of the frame calls is left out of the frame passes.
    using Call = void (Component::*)();
    c->m_frameCalls =
        !(std::is_same_v<decltype(&T::Start), Call> && std::is_same_v<decltype(&T::Update), Call> &&
          std::is_same_v<decltype(&T::LateUpdate), Call>);
    return c;
}

template <typename T> T *GameObject::GetComponent() const
{
    for (const auto &c : m_components)
        if (!c->isDestroyed())
            if (auto *t = dynamic_cast<T *>(c.get()))
                return t;
    return nullptr;
}

template <typename T> std::vector<T *> GameObject::GetComponents() const
{
    std::vector<T *> out;
    for (const auto &c : m_components)
        if (!c->isDestroyed())
            if (auto *t = dynamic_cast<T *>(c.get()))
                out.push_back(t);
    return out;
}

template <typename T> T *GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (m_destroyed || (!includeInactive && !activeInHierarchy()))
        return nullptr;
    if (T *own = GetComponent<T>())
        return own;
    for (const auto &child : m_children)
        if (T *found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <typename T> T *GameObject::GetComponentInParent() const
{
    for (const GameObject *o = this; o; o = o->m_parent)
        if (T *found = o->GetComponent<T>())
            return found;
    return nullptr;
}

template <typename T> T *Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}

} // namespace relmap
