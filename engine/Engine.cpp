#include "engine/Engine.h"

#include "engine/Canvas.h"
#include "engine/ChildChunks.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/ItemCache.h"
#include "engine/NodeItem.h"
#include "engine/TextItem.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace relmap {

namespace {
Engine *g_current = nullptr;

void collectAll(GameObject *o, std::vector<GameObject *> &out)
{
    if (o->isDestroyed())
        return;
    out.push_back(o);
    for (GameObject *c : o->children())
        collectAll(c, out);
}
} // namespace

Engine::Engine(QSize screenSize, QObject *parent)
    : QObject(parent), m_scene(std::make_unique<QGraphicsScene>()), m_screenSize(screenSize)
{
    g_current = this;
    // The engine finds hits itself; a scene index only costs upkeep as objects come and go, and
    // its paint-time search over every item in the exposed area ends at the same few top-level roots.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->setBackgroundBrush(Qt::black);
    m_worldRoot = new WorldRootItem;
    m_scene->addItem(m_worldRoot);
    m_camera.SetOnChanged([this] { updateWorldRoot(); });
    SetScreenSize(screenSize);

    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A stalled frame (a modal dialog, a breakpoint) must not turn into one huge step.
        const double seconds = std::min(m_sinceLastFrame.restart() / 1000.0, 1.0 / 3.0);
        Step(seconds);
    });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { SetApplicationFocus(state == Qt::ApplicationActive); });
}

Engine::~Engine()
{
    m_timer.stop();
    destroyAll();
    m_scene.reset();
    if (g_current == this)
        g_current = nullptr;
}

Engine *Engine::current()
{
    return g_current;
}

void Engine::SetScreenSize(QSize size)
{
    if (size.isEmpty())
        return;
    m_screenSize = size;
    m_scene->setSceneRect(0, 0, size.width(), size.height());
    m_camera.SetScreenSize(size);
    for (Canvas *c : m_canvases)
        c->relayout();
}

void Engine::updateWorldRoot()
{
    m_worldRoot->setTransform(m_camera.worldToScene());
    if (!m_viewShift.isNull())
        for (const auto &r : m_roots)
            r->applyTransform();
}

// --- view scroll ---------------------------------------------------------------------------------

void Engine::SetViewScrollGroup(const std::vector<GameObject *> &members)
{
    // Every item, old members' and new, goes where its object is, and the shift back to none.
    for (GameObject *m : m_scrollGroup)
        m->m_viewScrolled = false;
    for (GameObject *m : m_scrollGroup)
        m->applyTransform();
    m_scrollGroup = members;
    for (GameObject *m : m_scrollGroup) {
        m->applyTransform();
        m->m_viewScrolled = true;
    }
    m_scrollDirty = false;
    setViewShift({});
}

void Engine::EndViewScroll()
{
    if (m_scrollBatch > 0 && --m_scrollBatch == 0)
        syncViewScroll();
}

void Engine::forgetViewScrolled(GameObject *member)
{
    std::erase(m_scrollGroup, member);
    // Settled at the frame's end: with the group gone (the editor left), the shift goes back to none.
    m_scrollDirty = true;
}

QTransform Engine::rootShift(const GameObject *root) const
{
    if (m_viewShift.isNull())
        return {};
    // A canvas's layer root carries the shift. Asked by where the node hangs, not by the component:
    // a canvas places its object while it is still being made, before the object lists it.
    if (root->m_node->parentItem() != m_worldRoot)
        return {};
    for (const GameObject *m : m_scrollGroup)
        for (const GameObject *o = m; o; o = o->m_parent)
            if (o == root)
                return {};
    // Back by the shift in scene pixels, expressed below the world root's camera transform.
    const QTransform camera = m_worldRoot->transform();
    return camera * QTransform::fromTranslate(-m_viewShift.x(), -m_viewShift.y()) * camera.inverted();
}

void Engine::syncViewScroll()
{
    if (!m_scrollDirty)
        return;
    m_scrollDirty = false;
    // Each member's move away from where its item stands: the view scrolls only if it is one and the
    // same translation in the scene for all of them.
    std::optional<QPointF> shift;
    bool uniform = true;
    for (GameObject *m : m_scrollGroup) {
        const QGraphicsItem *parent = m->m_node->parentItem();
        const QTransform above = parent ? parent->sceneTransform() : QTransform();
        const QTransform want = m->localTransform() * above;
        const QTransform have = m->m_node->transform() * above;
        const QPointF d(want.dx() - have.dx(), want.dy() - have.dy());
        if (!qFuzzyCompare(want.m11(), have.m11()) || !qFuzzyCompare(want.m22(), have.m22()) ||
            !qFuzzyIsNull(want.m12() - have.m12()) || !qFuzzyIsNull(want.m21() - have.m21()) ||
            want.type() > QTransform::TxScale || (shift && QLineF(*shift, d).length() > 1e-6)) {
            uniform = false;
            break;
        }
        shift = d;
    }
    if (uniform) {
        setViewShift(shift.value_or(QPointF()));
        return;
    }
    for (GameObject *m : m_scrollGroup) {
        m->m_node->setTransform(m->localTransform());
        ChildChunks::Touch(m->m_node);
    }
    setViewShift({});
}

void Engine::setViewShift(QPointF shift)
{
    if (shift == m_viewShift)
        return;
    m_viewShift = shift;
    for (const auto &r : m_roots)
        if (!r->m_viewScrolled)
            r->applyTransform();
    for (Canvas *c : m_canvases)
        c->placeLayer();
    emit viewShiftChanged(shift);
}

void Engine::SetWorldSortingOrder(int order)
{
    m_worldRoot->setZValue(order);
}

QGraphicsItem *Engine::worldRoot() const
{
    return m_worldRoot;
}

// --- tree ---------------------------------------------------------------------------------------

void Engine::adopt(std::unique_ptr<GameObject> object, GameObject *parent, int index)
{
    GameObject *raw = object.get();
    raw->m_parent = parent;
    auto &list = parent ? parent->m_children : m_roots;
    index = index < 0 ? int(list.size()) : std::min(index, int(list.size()));
    list.insert(list.begin() + index, std::move(object));
    ++m_structureVersion;
    auto *canvas = raw->GetComponent<Canvas>();
    const bool chunked = !canvas && parent && parent->m_chunks;
    if (canvas)
        canvas->attachToLayer();
    else if (!chunked)
        raw->m_node->setParentItem(parent ? static_cast<QGraphicsItem *>(parent->m_node) : m_worldRoot);
    if (parent) {
        if (parent->m_destroyed)
            raw->markDestroyed();
        parent->restack(size_t(index));
    } else {
        restackRoots();
    }
    // Filed by its stacking key, which restack has just given it.
    if (chunked)
        parent->m_chunks->Place(index);
    raw->SetActive(raw->m_activeSelf);
    raw->applyTransform();
}

std::unique_ptr<GameObject> Engine::release(GameObject *object)
{
    auto &list = object->m_parent ? object->m_parent->m_children : m_roots;
    const auto it =
        std::find_if(list.begin(), list.end(), [object](const auto &p) { return p.get() == object; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    ++m_structureVersion;
    ChildChunks::Touch(object->m_node);
    // The siblings keep their stacking keys: a gap changes no order.
    if (!object->m_parent)
        restackRoots();
    object->m_parent = nullptr;
    return owned;
}

void Engine::restackRoots()
{
    for (size_t i = 0; i < m_roots.size(); ++i)
        if (!m_roots[i]->GetComponent<Canvas>() && m_roots[i]->m_node->zValue() != qreal(i))
            m_roots[i]->m_node->setZValue(qreal(i));
}

std::vector<GameObject *> Engine::roots() const
{
    std::vector<GameObject *> out;
    for (const auto &r : m_roots)
        if (!r->isDestroyed())
            out.push_back(r.get());
    return out;
}

std::vector<GameObject *> Engine::objectsInSceneOrder() const
{
    std::vector<GameObject *> out;
    for (const auto &r : m_roots)
        collectAll(r.get(), out);
    return out;
}

QPointF Engine::ScreenToScene(QPointF screen) const
{
    return QPointF(screen.x(), m_screenSize.height() - screen.y()) - m_viewShift;
}

std::vector<GameObject *> Engine::hitCandidates(QPointF screen)
{
    // Bounds measured at the last frame's end may be older than what the frame moved since.
    syncViewScroll();
    updateQueuedBounds();
    const QPointF scenePoint = ScreenToScene(screen);
    std::vector<GameObject *> out;
    std::vector<GameObject *> stack;
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject *o = stack.back();
        stack.pop_back();
        if (!o->m_activeInHierarchy || o->cullsHitAt(scenePoint))
            continue;
        out.push_back(o);
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

GameObject *Engine::FindActive(const std::function<bool(GameObject *)> &match) const
{
    // Depth first, skipping inactive subtrees and stopping at the first match.
    // Its own stack: match may run a look-up of its own.
    std::vector<GameObject *> stack;
    stack.reserve(64);
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject *o = stack.back();
        stack.pop_back();
        if (!o->m_activeInHierarchy)
            continue;
        if (match(o))
            return o;
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

void Engine::retag(GameObject *object, const QString &from, const QString &to)
{
    if (from != GameObject::kUntagged) {
        const auto it = m_tagged.find(from);
        if (it != m_tagged.end()) {
            std::erase(*it, object);
            if (it->empty())
                m_tagged.erase(it);
        }
    }
    if (to != GameObject::kUntagged)
        m_tagged[to].push_back(object);
}

std::optional<std::vector<GameObject *>> Engine::activeWithTag(const QString &tag, bool sceneOrder) const
{
    if (tag == GameObject::kUntagged)
        return std::nullopt;
    std::vector<GameObject *> out;
    const auto it = m_tagged.constFind(tag);
    if (it == m_tagged.constEnd())
        return out;
    for (GameObject *o : *it)
        if (o->m_activeInHierarchy)
            out.push_back(o);
    if (out.size() < 2 || !sceneOrder)
        return out;

    // Scene order: compare the chains of sibling indices from the roots. Each parent's children
    // are numbered once, so a tag on thousands of siblings stays cheap.
    std::unordered_map<const GameObject *, size_t> index;
    auto indexOf = [&](const GameObject *o) {
        auto found = index.find(o);
        if (found != index.end())
            return found->second;
        const auto &list = o->m_parent ? o->m_parent->m_children : m_roots;
        for (size_t i = 0; i < list.size(); ++i)
            index.emplace(list[i].get(), i);
        return index.at(o);
    };
    std::vector<std::pair<std::vector<size_t>, GameObject *>> keyed;
    keyed.reserve(out.size());
    for (GameObject *o : out) {
        std::vector<size_t> key;
        for (const GameObject *p = o; p; p = p->m_parent)
            key.push_back(indexOf(p));
        std::reverse(key.begin(), key.end());
        keyed.emplace_back(std::move(key), o);
    }
    // An ancestor's chain is a prefix of its descendants', so it sorts first (depth first order).
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        out[i] = keyed[i].second;
    return out;
}

GameObject *Engine::FindByPath(const QString &path) const
{
    const QString trimmed = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    const QString first = trimmed.section(QLatin1Char('/'), 0, 0);
    const QString rest = trimmed.section(QLatin1Char('/'), 1);
    for (const auto &r : m_roots)
        if (!r->isDestroyed() && r->name() == first && !first.isEmpty())
            return rest.isEmpty() ? r.get() : r->Find(rest);
    return nullptr;
}

void Engine::registerCanvas(Canvas *canvas)
{
    m_canvases.push_back(canvas);
}

void Engine::unregisterCanvas(Canvas *canvas)
{
    std::erase(m_canvases, canvas);
}

// --- frame loop ---------------------------------------------------------------------------------

void Engine::collectActiveComponents(std::vector<Component *> &out, bool frameCallsOnly) const
{
    // Depth first in scene order, skipping inactive subtrees whole.
    std::vector<GameObject *> &stack = m_collectStack;
    stack.clear();
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject *o = stack.back();
        stack.pop_back();
        if (!o->m_activeInHierarchy)
            continue;
        for (const auto &c : o->m_components)
            if (!frameCallsOnly || c->m_frameCalls)
                out.push_back(c.get());
        for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it)
            stack.push_back(it->get());
    }
}

void Engine::forEachComponent(const std::function<void(Component *)> &f) const
{
    std::vector<Component *> components;
    collectActiveComponents(components);
    for (Component *c : components)
        f(c);
}

void Engine::Step(double seconds)
{
    if (m_inFrame) {
        qWarning() << "Engine::Step called from inside a frame; ignored";
        return;
    }
    m_inFrame = true;
    m_clock.Advance(seconds);
    m_input.BeginFrame();
    m_pointer.Dispatch(m_input);

    // One snapshot serves all three passes, so what is made during the frame waits for the next.
    // Kept between frames so its storage is reused; Step does not nest.
    // The walk is skipped while no object or component was added, removed, moved or (de)activated.
    std::vector<Component *> &components = m_frameComponents;
    if (m_frameComponentsVersion != m_structureVersion) {
        components.clear();
        // Drawing parts and hit boxes, most of a large scene, have nothing to do in a frame.
        collectActiveComponents(components, true);
        m_frameComponentsVersion = m_structureVersion;
    }
    for (Component *c : components)
        if (!c->m_started && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->Start();
        }
    for (Component *c : components)
        if (c->m_started && c->isActiveAndEnabled())
            c->Update();
    for (Component *c : components)
        if (c->m_started && c->isActiveAndEnabled())
            c->LateUpdate();

    runDue(false);
    runDue(true);
    freeDestroyed();
    applySceneLoad();
    m_inFrame = false;
    syncGraphics();
    emit frameFinished();
}

void Engine::StartLoop(int framesPerSecond)
{
    m_sinceLastFrame.start();
    m_timer.start(1000 / std::max(1, framesPerSecond));
}

void Engine::StopLoop()
{
    m_timer.stop();
}

void Engine::schedule(Delayed delayed)
{
    m_delayed.push_back(std::move(delayed));
}

void Engine::cancelDelays(const Component *owner)
{
    std::erase_if(m_delayed, [owner](const Delayed &d) { return d.owner == owner; });
}

void Engine::runDue(bool endOfFrame)
{
    auto due = [this, endOfFrame](const Delayed &d) {
        if (endOfFrame)
            return d.kind == Delayed::EndOfFrame && m_clock.frameCount >= d.frame;
        switch (d.kind) {
        case Delayed::Frames:
            return m_clock.frameCount >= d.frame;
        case Delayed::Scaled:
            return m_clock.frameCount > d.frame && m_clock.time >= d.due;
        case Delayed::Real:
            return m_clock.frameCount > d.frame && m_clock.unscaledTime >= d.due;
        case Delayed::EndOfFrame:
            return false;
        }
        return false;
    };
    std::vector<Delayed> ready;
    auto keep =
        std::stable_partition(m_delayed.begin(), m_delayed.end(), [&](const Delayed &d) { return !due(d); });
    std::move(keep, m_delayed.end(), std::back_inserter(ready));
    m_delayed.erase(keep, m_delayed.end());
    for (Delayed &d : ready)
        if (!d.owner->isDestroyed() && !d.owner->gameObject()->isDestroyed())
            d.action();
}

// --- destruction and scenes ---------------------------------------------------------------------

size_t Engine::queueGraphicSync(Graphic *graphic)
{
    m_graphicSyncs.push_back(graphic);
    return m_graphicSyncs.size() - 1;
}

void Engine::forgetGraphicSync(size_t slot)
{
    // Emptied rather than erased: thousands of lines freed in one frame would each shift the queue.
    m_graphicSyncs[slot] = nullptr;
}

void Engine::syncGraphics()
{
    syncViewScroll();
    // A sync may change another rect and queue more; those follow in the same pass.
    for (size_t i = 0; i < m_graphicSyncs.size(); ++i)
        if (Graphic *graphic = m_graphicSyncs[i])
            graphic->sync();
    m_graphicSyncs.clear();
    TextItem::MeasureChanged(textPool());
    // After every drawing has followed its object, the culling bounds are measured once each.
    updateQueuedBounds();
    std::vector<ChildChunks *> settles;
    settles.swap(m_chunkSettles);
    for (ChildChunks *chunks : settles)
        chunks->Settle();
}

QThreadPool &Engine::textPool()
{
    if (!m_textPool) {
        m_textPool = std::make_unique<QThreadPool>();
        // Shaping on more threads gains little: they contend for the shaper's shared state.
        m_textPool->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        m_textPool->setExpiryTimeout(-1);
    }
    return *m_textPool;
}

void Engine::queueChunkSettle(ChildChunks *chunks)
{
    m_chunkSettles.push_back(chunks);
}

void Engine::forgetChunkSettle(ChildChunks *chunks)
{
    std::erase(m_chunkSettles, chunks);
}

void Engine::updateQueuedBounds()
{
    for (size_t i = 0; i < m_boundsUpdates.size(); ++i)
        m_boundsUpdates[i]->updateSubtreeBounds();
    m_boundsUpdates.clear();
}

void Engine::queueBoundsUpdate(GameObject *object)
{
    m_boundsUpdates.push_back(object);
}

void Engine::forgetBoundsUpdate(GameObject *object)
{
    std::erase(m_boundsUpdates, object);
}

void Engine::scheduleDestroy(GameObject *object)
{
    m_destroyedObjects.push_back(object);
}

void Engine::scheduleDestroy(Component *component)
{
    m_destroyedComponents.push_back(component);
    ++m_structureVersion; // it counts as gone from now on
}

void Engine::callOnDestroy(GameObject *object)
{
    for (GameObject *c : object->children())
        callOnDestroy(c);
    for (const auto &c : object->components())
        if (!c->m_onDestroyCalled) {
            c->m_onDestroyCalled = true;
            cancelDelays(c.get());
            c->OnDestroy();
        }
}

void Engine::freeDestroyed()
{
    // OnDestroy may destroy more, so repeat until nothing is left.
    while (!m_destroyedObjects.empty() || !m_destroyedComponents.empty()) {
        std::vector<Component *> components = std::move(m_destroyedComponents);
        m_destroyedComponents.clear();
        for (Component *c : components) {
            if (c->gameObject()->isDestroyed())
                continue; // goes with its object below
            if (!c->m_onDestroyCalled) {
                c->m_onDestroyCalled = true;
                cancelDelays(c);
                c->OnDestroy();
            }
            std::erase_if(c->gameObject()->m_components, [c](const auto &p) { return p.get() == c; });
            ++m_structureVersion;
        }

        std::vector<GameObject *> objects = std::move(m_destroyedObjects);
        m_destroyedObjects.clear();
        std::erase_if(objects, [](GameObject *o) {
            for (GameObject *p = o->parent(); p; p = p->parent())
                if (p->isDestroyed())
                    return true; // freed with that ancestor
            return false;
        });
        for (GameObject *o : objects)
            callOnDestroy(o);
        m_pointer.ForgetDestroyed();
        releaseAll(objects);
    }
}

void Engine::releaseAll(const std::vector<GameObject *> &objects)
{
    // One pass over each sibling list instead of a search and an erase per object: a full redraw of
    // a large diagram frees thousands of siblings at once.
    const std::unordered_set<const GameObject *> doomed(objects.begin(), objects.end());
    std::unordered_set<GameObject *> parents;
    bool fromRoots = false;
    for (GameObject *o : objects) {
        if (o->m_parent)
            parents.insert(o->m_parent);
        else
            fromRoots = true;
    }
    std::vector<std::unique_ptr<GameObject>> freed;
    freed.reserve(objects.size());
    auto take = [&](std::vector<std::unique_ptr<GameObject>> &list) {
        auto kept = list.begin();
        for (auto &p : list) {
            if (doomed.count(p.get())) {
                p->m_parent = nullptr;
                freed.push_back(std::move(p));
            } else {
                *kept++ = std::move(p);
            }
        }
        list.erase(kept, list.end());
        ++m_structureVersion;
    };
    for (GameObject *p : parents)
        take(p->m_children);
    if (fromRoots) {
        take(m_roots);
        restackRoots();
    }
    // Last first, as a parent frees its children (GameObject's destructor).
    while (!freed.empty())
        freed.pop_back();
}

void Engine::destroyAll()
{
    // The preview's owner goes with the scene; what it would have settled is gone too.
    EndWorldPreview();
    for (const auto &r : m_roots)
        r->Destroy();
    // Without an index Qt keeps every item in one list sorted by address, and takes each freed item
    // out by moving all those above it: freeing a screen of 20,000 nodes took half a minute. A
    // spatial index, built once, takes items out in constant time; the scene goes back to no index
    // (as it runs best) once it is empty.
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    m_scene->items(QRectF(0, 0, 1, 1)); // builds it
    freeDestroyed();
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_delayed.clear();
}

void Engine::RegisterScene(const QString &name, std::function<void()> builder)
{
    m_sceneBuilders[name] = std::move(builder);
}

bool Engine::LoadScene(const QString &name)
{
    if (!m_sceneBuilders.count(name)) {
        qWarning() << "LoadScene: no scene named" << name;
        return false;
    }
    m_pendingScene = name;
    return true;
}

void Engine::applySceneLoad()
{
    if (m_pendingScene.isEmpty())
        return;
    const QString name = std::exchange(m_pendingScene, QString());
    destroyAll();
    m_pointer.Reset();
    m_camera.Reset();
    m_activeScene = name;
    m_sceneBuilders[name]();
    emit sceneLoaded(name);
}

// --- application ----------------------------------------------------------------------------------

void Engine::SetApplicationFocus(bool hasFocus)
{
    forEachComponent([hasFocus](Component *c) {
        if (c->isActiveAndEnabled())
            c->OnApplicationFocus(hasFocus);
    });
}

void Engine::Quit()
{
    forEachComponent([](Component *c) {
        if (c->isActiveAndEnabled())
            c->OnApplicationQuit();
    });
    StopLoop();
    emit quitRequested();
}

void Engine::PreviewWorld(const QTransform &screen, std::function<void()> settle)
{
    const bool starting = !m_worldPreview;
    m_worldPreview = screen;
    m_previewSettle = std::move(settle);
    if (starting)
        m_worldRoot->SetLeftOut(true);
    emit worldPreviewChanged();
}

void Engine::EndWorldPreview()
{
    if (!m_worldPreview)
        return;
    m_worldPreview.reset();
    m_previewSettle = nullptr;
    m_worldRoot->SetLeftOut(false);
    emit worldPreviewChanged();
}

void Engine::SettleWorldPreview()
{
    if (!m_worldPreview)
        return;
    if (auto settle = std::exchange(m_previewSettle, nullptr))
        settle();
    EndWorldPreview();
}

QImage Engine::RenderToImage()
{
    QImage image(m_screenSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    const QRectF screen(0, 0, m_screenSize.width(), m_screenSize.height());
    RenderScene(painter, screen, screen);
    return image;
}

void Engine::RenderScene(QPainter &painter, const QRectF &target, const QRectF &source,
                         Qt::AspectRatioMode mode)
{
    SettleWorldPreview();
    ItemCache::DropChanged();
    m_scene->render(&painter, target, source.translated(-m_viewShift), mode);
}

} // namespace relmap
