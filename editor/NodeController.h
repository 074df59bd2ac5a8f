#pragma once

#include "editor/EditChange.h"
#include "model/DiagramDocument.h"
#include "engine/Component.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace relmap {

class BoxCollider2D;
class Common;
class DiagramDocument;
struct Config;
class GameObject;

// What the person, relation and group nodes share: the selection flag, their three hit boxes in
// the order body, edit button, delete button, and the drawing layers that bring-to-front raises.
class NodeController : public Component
{
public:
    bool isSelected = false;

    // The node shows one row of the open diagram's document and owns no record; the edits name the
    // row when they make the node.
    void Mirror(RowKey row)
    {
        m_row = row;
        m_recordFrom = nullptr;
    }
    RowKey row() const { return m_row; }
    virtual QString nodeId() const = 0;
    virtual NodeKind kind() const = 0;
    // Rebinds the parts to the record's layout and draws the record anew.
    virtual void Render() = 0;
    // Scales the node and places its parts and hit boxes as its record has them, now: the lines of
    // an edit are drawn round them in the same batch, with no frame to wait for.
    virtual void LayOut() = 0;
    virtual std::vector<GameObject *> layers() const = 0;
    // The part whose rect is the node's main rectangle.
    virtual GameObject *mainPart() const = 0;

    // The first three box colliders of the node's root object.
    BoxCollider2D *bodyHitBox() const { return hitBox(0); }
    BoxCollider2D *editHitBox() const { return hitBox(1); }
    BoxCollider2D *deleteHitBox() const { return hitBox(2); }

    // Scale of the menu buttons that keeps them one size on screen at any zoom and node size.
    static float ButtonScale(float displayScale, float objectScale);
    // The size factor a node is drawn with. The dialogs give 0.3 to 2; a diagram text may hold any
    // value, which is kept as it is but drawn at most kMaxDrawnScale times the template's size (a
    // node scaled 10^30 would have Qt allocate pixmaps of that size).
    static constexpr float kMaxDrawnScale = 10;
    static float DrawnScale(float objectScale);

    // The edit and delete buttons of the layout shown. Most nodes are never selected, so the
    // buttons are built when first asked for or when the node is first shown selected.
    GameObject *menuEdit();
    GameObject *menuDelete();
    // Runs for each pair of buttons the node has and for each built later: the menus attach their
    // actions to the buttons here.
    using ButtonsHook = std::function<void(GameObject *edit, GameObject *del)>;
    void OnMenuButtonsBuilt(ButtonsHook hook);

    // The editor context the node draws with. The context that makes a node binds it at once: the
    // node is drawn from its record before its first frame starts it.
    void BindContext(Common &common);

    // The parts of the layout shown, bound by the node kind, and the template's own scale.
    GameObject *_frame = nullptr;
    GameObject *_label = nullptr;
    GameObject *_picture = nullptr;
    QPointF _localScale{1, 1};

protected:
    // The document the node mirrors; none before the node is bound to a context.
    const DiagramDocument *document() const;
    // The node's record as find gives it from the document, looked up again only once rows came or
    // went: nodes read their records many times a frame.
    using FindRecord = const void *(*)(const DiagramDocument &, RowKey);
    const void *mirrored(FindRecord find) const;
    // The template's own scale, taken once, before the record's scale is first applied.
    void keepTemplateScale();

    void Start() override;
    void OnDestroy() override;
    // Moves the selected node with pointer 0 (world units) and keeps the moving flag while it is held.
    void UpdateDragging();
    // Body box on the main part (turned parts swap width and height), button boxes on the buttons.
    void UpdateHitBoxes(GameObject *main, bool turned, GameObject *edit, GameObject *del);
    // Whether the boxes may no longer follow the parts: other parts or another layout than when they
    // were last placed, or something below the node moved, resized, showed or hid since. Moving the
    // whole node changes nothing in its local boxes, so of 2,000 nodes a frame re-places only those
    // whose parts changed. HitBoxesPlaced, right after placing them, records what they follow.
    bool HitBoxesStale(GameObject *main, GameObject *edit, GameObject *del, int layout) const;
    void HitBoxesPlaced(GameObject *main, GameObject *edit, GameObject *del, int layout);
    // A press starts a drag only on this node, not on a menu or dialog above it.
    bool PressIsOnThisNode(QPointF worldPoint) const;

    // The layer whose buttons are shown and how far above its centre they sit.
    virtual GameObject *buttonsLayer() = 0;
    virtual qreal buttonsTop() const = 0;
    // Binds the buttons of the layer shown, building them first if build.
    void bindButtons(bool build);
    // Places the selected node's buttons, at the scale already given them: side by side above the
    // node a fixed distance apart on screen whatever the zoom, below it where the header or the
    // screen's top would hide them, and pulled in from the screen's sides.
    void PlaceButtons();

    // The bound buttons; null while not built.
    GameObject *m_menuEdit = nullptr;
    GameObject *m_menuDelete = nullptr;
    Common *_common = nullptr;
    Config *_config = nullptr;
    float _vecTapX = 0;
    float _vecTapY = 0;

private:
    BoxCollider2D *hitBox(int index) const;
    BoxCollider2D *findHitBox(int index) const;
    // A drag is one edit, from where the press found the node to where the release left it.
    void endDrag();
    bool m_dragging = false;
    QPointF m_pressedAt;
    GameObject *m_buttonsOf = nullptr;
    ButtonsHook m_buttonsHook;
    // The node's boxes never change once made; every frame asks for them.
    mutable BoxCollider2D *m_boxes[3] = {};
    struct BoxInputs
    {
        GameObject *main, *edit, *del;
        int layout;
        quint64 revision;
        bool operator==(const BoxInputs &) const = default;
    };
    BoxInputs boxInputs(GameObject *main, GameObject *edit, GameObject *del, int layout) const;
    std::optional<BoxInputs> m_boxesPlaced;
    RowKey m_row = 0;
    mutable const void *m_record = nullptr;
    mutable quint64 m_recordVersion = 0;
    mutable const DiagramDocument *m_recordFrom = nullptr;
    bool m_templateScaleKept = false;
};

} // namespace relmap
