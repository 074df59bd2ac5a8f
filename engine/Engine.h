#pragma once

#include "engine/Camera.h"
#include "engine/InputState.h"
#include "engine/PointerDispatcher.h"
#include "engine/Time.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;
class QPainter;
class QThreadPool;

namespace relmap {

class Canvas;
class ChildChunks;
class Component;
class GameObject;
class Graphic;
class RootItem;
class WorldRootItem;

// The running engine: the object tree, the Qt scene that shows it, the frame loop, scenes by name,
// the camera and the clock. One engine is current at a time (the static game-style APIs such as
// Time, Camera::main() and GameObject::FindWithTag use it).
//
// A frame (Step) runs: clock, input, UI pointer dispatch, Start of components not yet started,
// Update, LateUpdate, due delayed actions, end-of-frame actions, then frees destroyed objects and
// applies a pending scene load. The tree may change at any point of it: the walk uses the objects
// that existed when it began.
class Engine : public QObject
{
    Q_OBJECT

public:
    static constexpr QSize kReferenceScreen{1080, 1920};

    explicit Engine(QSize screenSize = kReferenceScreen, QObject *parent = nullptr);
    ~Engine() override;

    static Engine *current();

    QGraphicsScene *scene() const { return m_scene.get(); }
    QSize screenSize() const { return m_screenSize; }
    void SetScreenSize(QSize size);
    Camera &camera() { return m_camera; }
    FrameClock &clock() { return m_clock; }
    // Pointer state of the current frame; tests and automation may report pointer events to it.
    InputState &input() { return m_input; }
    PointerDispatcher &pointer() { return m_pointer; }
    const FrameClock &clock() const { return m_clock; }

    // The frame loop: a timer in the app, explicit steps in tests and headless runs.
    void Step(double seconds = 1.0 / 60.0);
    void StartLoop(int framesPerSecond = 60);
    void StopLoop();
    bool inFrame() const { return m_inFrame; }
    // Moves on whenever an object or component is added or taken out, an object is destroyed, put in
    // another place among its siblings, or shown or hidden in the hierarchy: while it stays, a caller
    // that read the tree may skip checking its order, components and active states again.
    quint64 structureVersion() const { return m_structureVersion; }

    // Scenes are built by functions registered by name. A load takes effect at the end of the
    // current (or next) frame and destroys every object of the previous scene first.
    void RegisterScene(const QString &name, std::function<void()> builder);
    bool LoadScene(const QString &name);
    QString activeSceneName() const { return m_activeScene; }

    // Root objects in scene order, and every live object depth first (the order of tag look-ups).
    std::vector<GameObject *> roots() const;
    std::vector<GameObject *> objectsInSceneOrder() const;
    // A screen point (pixels, y up) in the Qt scene's coordinates (pixels, y down).
    QPointF ScreenToScene(QPointF screen) const;
    // Active objects in scene order that a pointer query at this screen point can hit: culling
    // subtrees whose rects and hit boxes all miss the point are skipped whole.
    std::vector<GameObject *> hitCandidates(QPointF screen);
    // The first active object in scene order for which match is true.
    GameObject *FindActive(const std::function<bool(GameObject *)> &match) const;
    // "Root/Child/Leaf" from the scene root; inactive objects are found, destroyed ones are not.
    GameObject *FindByPath(const QString &path) const;

    // Objects the app only ever moves together, by one translation at a time (a pan of the whole
    // canvas): their items then stay put in the Qt scene and the view scrolls its pixels by the
    // translation, painting only the strip uncovered and what else changed, where Qt would otherwise
    // carry the move to every item below them and repaint the screen. Everything else is placed
    // shifted back by it, so the screen shows what it would. A move that is not that translation
    // (a zoom) places the members' items where they are and the shift goes back to none. Their
    // ancestors must draw nothing but them.
    void SetViewScrollGroup(const std::vector<GameObject *> &members);
    // The members' moves between these two are taken together: the view scrolls at the end if they
    // all moved alike. A member moved outside them has its item placed at once, as any object's is,
    // so what reads the items in between (Qt's scene transforms) never sees them out of date.
    void BeginViewScroll() { ++m_scrollBatch; }
    void EndViewScroll();
    // Where the scene is drawn on the screen: a screen pixel shows scene point screen - shift (both
    // with y down). Conversions between the two go through ScreenToScene and ScreenOfScene.
    QPointF viewShift() const { return m_viewShift; }
    // The inverse of ScreenToScene: the screen point (y up) a scene point shows at.
    QPointF ScreenOfScene(QPointF scene) const
    {
        return {scene.x() + m_viewShift.x(), m_screenSize.height() - (scene.y() + m_viewShift.y())};
    }

    // World layer draw order against the canvases (a canvas draws above the world on equal order).
    void SetWorldSortingOrder(int order);
    QGraphicsItem *worldRoot() const;

    // Tells components the app gained or lost focus, or is quitting (then stops the loop).
    void SetApplicationFocus(bool hasFocus);
    void Quit();

    // A change of the whole world shown before it is made (a zoom under way): the window keeps its
    // last drawing of the world, moved by `screen` (screen pixels, y down), and paints none of the
    // world's items until the preview ends. `settle` makes the change and ends the preview; a render
    // for anything but the window runs it first, so captures never show the preview.
    void PreviewWorld(const QTransform &screen, std::function<void()> settle);
    void EndWorldPreview();
    void SettleWorldPreview();
    bool previewsWorld() const { return m_worldPreview.has_value(); }
    QTransform worldPreview() const { return m_worldPreview.value_or(QTransform()); }

    // The current screen rendered into a picture of the screen size.
    QImage RenderToImage();
    // Draws the screen's source rect (pixels, y down, as a screenshot reads them; the view shift is
    // undone here) for something other than the window (a screenshot, an export), with every
    // drawing changed since the last such render drawn anew (see ItemCache).
    void RenderScene(QPainter &painter, const QRectF &target, const QRectF &source,
                     Qt::AspectRatioMode mode = Qt::KeepAspectRatio);

signals:
    void frameFinished();
    void sceneLoaded(const QString &name);
    void viewShiftChanged(QPointF shift);
    void worldPreviewChanged();
    void quitRequested();

private:
    friend class GameObject;
    friend class Component;
    friend class Canvas;

    struct Delayed
    {
        enum Kind { Frames, Scaled, Real, EndOfFrame };
        Component *owner;
        Kind kind;
        long long frame;
        double due;
        std::function<void()> action;
    };

    void adopt(std::unique_ptr<GameObject> object, GameObject *parent, int index = -1);
    std::unique_ptr<GameObject> release(GameObject *object);
    void releaseAll(const std::vector<GameObject *> &objects);
    friend class Graphic;
    friend class ChildChunks;
    void queueChunkSettle(ChildChunks *chunks);
    void forgetChunkSettle(ChildChunks *chunks);
    size_t queueGraphicSync(Graphic *graphic); // the slot, valid until the queue is synced
    void forgetGraphicSync(size_t slot);
    void syncGraphics();
    void updateQueuedBounds();
    void queueBoundsUpdate(GameObject *object);
    void forgetBoundsUpdate(GameObject *object);
    void scheduleDestroy(GameObject *object);
    void scheduleDestroy(Component *component);
    void schedule(Delayed delayed);
    void cancelDelays(const Component *owner);
    void runDue(bool endOfFrame);
    void freeDestroyed();
    void destroyAll();
    void applySceneLoad();
    void forEachComponent(const std::function<void(Component *)> &f) const;
    // frameCallsOnly leaves out components that do not override Start, Update or LateUpdate.
    void collectActiveComponents(std::vector<Component *> &out, bool frameCallsOnly = false) const;
    void retag(GameObject *object, const QString &from, const QString &to);
    // Active objects with that tag in scene order (or as filed); std::nullopt for the default tag
    // (not indexed).
    std::optional<std::vector<GameObject *>> activeWithTag(const QString &tag, bool sceneOrder = true) const;
    void callOnDestroy(GameObject *object);
    void restackRoots();
    void registerCanvas(Canvas *canvas);
    void unregisterCanvas(Canvas *canvas);
    void updateWorldRoot();
    void syncViewScroll();
    void setViewShift(QPointF shift);
    // The extra transform of a world root's item outside the scroll group (identity without a shift).
    QTransform rootShift(const GameObject *root) const;
    void forgetViewScrolled(GameObject *member);

    // Measures the texts a frame changed (TextItem::MeasureChanged); made when first needed. Its
    // threads stay, and with them the fonts they loaded.
    QThreadPool &textPool();
    std::unique_ptr<QThreadPool> m_textPool;
    std::unique_ptr<QGraphicsScene> m_scene;
    WorldRootItem *m_worldRoot = nullptr;
    QSize m_screenSize;
    Camera m_camera;
    FrameClock m_clock;
    InputState m_input;
    PointerDispatcher m_pointer{*this};
    // Declared before the roots so it outlives every object's teardown.
    QHash<QString, std::vector<GameObject *>> m_tagged;
    std::vector<ChildChunks *> m_chunkSettles;
    std::vector<std::unique_ptr<GameObject>> m_roots;
    std::vector<GameObject *> m_destroyedObjects;
    std::vector<Component *> m_destroyedComponents;
    std::vector<Graphic *> m_graphicSyncs;
    std::vector<GameObject *> m_boundsUpdates;
    // Bumped by every change to which components the frame walk would find, or in what order.
    quint64 m_structureVersion = 1;
    quint64 m_frameComponentsVersion = 0;
    std::vector<Delayed> m_delayed;
    std::vector<Canvas *> m_canvases;
    std::map<QString, std::function<void()>> m_sceneBuilders;
    QString m_activeScene;
    QString m_pendingScene;
    bool m_inFrame = false;
    std::vector<Component *> m_frameComponents;
    std::vector<GameObject *> m_scrollGroup;
    bool m_scrollDirty = false;
    int m_scrollBatch = 0;
    QPointF m_viewShift;
    std::optional<QTransform> m_worldPreview;
    std::function<void()> m_previewSettle;
    mutable std::vector<GameObject *> m_collectStack;
    QTimer m_timer;
    QElapsedTimer m_sinceLastFrame;
};

} // namespace relmap
