#include "editor/NodeController.h"

#include "editor/BackgroundController.h"
#include "editor/CanvasGrowth.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/GameController.h"
#include "editor/NodeTemplates.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Physics2D.h"

#include <QLineF>
#include <QTransform>

#include <algorithm>

namespace relmap {

float NodeController::ButtonScale(float displayScale, float objectScale)
{
    // At zoom 0.5 and node scale 1 the buttons are scaled by 2. A zero or negative product falls
    // back to 1, which also avoids dividing by zero.
    const float s = displayScale * objectScale;
    return s > 0 ? 1.0f / s : 1.0f;
}

float NodeController::DrawnScale(float objectScale)
{
    // The limit works on both sides: 25 becomes 10 and -25 becomes -10.
    return std::clamp(objectScale, -kMaxDrawnScale, kMaxDrawnScale);
}

BoxCollider2D *NodeController::hitBox(int index) const
{
    if (!m_boxes[index])
        m_boxes[index] = findHitBox(index);
    return m_boxes[index];
}

BoxCollider2D *NodeController::findHitBox(int index) const
{
    const std::vector<BoxCollider2D *> boxes = gameObject()->GetComponents<BoxCollider2D>();
    if (int(boxes.size()) > index)
        return boxes[size_t(index)];
    // A node made without its boxes gets them here, so the order body, edit, delete always holds.
    BoxCollider2D *added = nullptr;
    // With one box present and index 2 asked for, two are added and the last is returned.
    for (size_t i = boxes.size(); i <= size_t(index); ++i)
        added = gameObject()->AddComponent<BoxCollider2D>(QSizeF(0, 0));
    return added;
}

GameObject *NodeController::menuEdit()
{
    bindButtons(true);
    return m_menuEdit;
}

GameObject *NodeController::menuDelete()
{
    bindButtons(true);
    return m_menuDelete;
}

void NodeController::PlaceButtons()
{
    if (!isSelected || !m_menuEdit || !m_menuDelete || !m_menuEdit->parent())
        return;
    const GameObject *layer = m_menuEdit->parent();
    const qreal b = m_menuEdit->localScale().x();
    const Camera &camera = Camera::main();
    const qreal height = camera.screenSize().height();
    const QTransform toWorld = layer->localToWorld();
    auto toScreen = [&](QPointF local) {
        const QPointF up = camera.WorldToScreenPoint(toWorld.map(local));
        return QPointF(up.x(), height - up.y());
    };
    const qreal perLocal = QLineF(toScreen({0, 0}), toScreen({1, 0})).length();
    if (!(perLocal > 0) || !(b > 0))
        return;
    // In the buttons' local units: their half side, the distance of each from the middle between
    // them, and how far above the node's top that middle stands.
    const qreal half = NodeTemplates::kButtonSize.width() / 2 * b, apart = NodeTemplates::kButtonApart * b,
                lift = NodeTemplates::kButtonLift * b;
    const QRectF visible = BackgroundController::VisibleArea();
    const qreal top = buttonsTop();
    QPointF at(0, top + lift);
    if (toScreen(at).y() - half * perLocal < visible.top())
        at.setY(-top - lift);
    // Pulled in where a side of the screen, or the header or menu over a node taller than the view,
    // would still hide them.
    const QPointF shown = toScreen(at);
    const qreal edge = half * perLocal, wide = (apart + half) * perLocal;
    qreal dx = 0, dy = 0;
    if (shown.x() - wide < visible.left())
        dx = visible.left() - (shown.x() - wide);
    else if (shown.x() + wide > visible.right())
        dx = visible.right() - (shown.x() + wide);
    if (shown.y() - edge < visible.top())
        dy = visible.top() - (shown.y() - edge);
    else if (shown.y() + edge > visible.bottom())
        dy = visible.bottom() - (shown.y() + edge);
    at += QPointF(dx, -dy) / perLocal;
    const QPointF edit(at.x() - apart, at.y()), del(at.x() + apart, at.y());
    if (m_menuEdit->localPosition() != edit)
        m_menuEdit->SetLocalPosition(edit);
    if (m_menuDelete->localPosition() != del)
        m_menuDelete->SetLocalPosition(del);
}

void NodeController::OnMenuButtonsBuilt(ButtonsHook hook)
{
    m_buttonsHook = std::move(hook);
    for (GameObject *layer : layers())
        if (GameObject *edit = layer ? layer->Find(QStringLiteral("MenuEdit")) : nullptr)
            m_buttonsHook(edit, layer->Find(QStringLiteral("MenuDelete")));
}

void NodeController::bindButtons(bool build)
{
    GameObject *layer = buttonsLayer();
    if (!layer || (layer == m_buttonsOf && (m_menuEdit || !build)))
        return;
    m_buttonsOf = layer;
    m_menuEdit = layer->Find(QStringLiteral("MenuEdit"));
    m_menuDelete = layer->Find(QStringLiteral("MenuDelete"));
    if (m_menuEdit || !build)
        return;
    NodeTemplates::AddMenuButtons(layer, buttonsTop());
    m_menuEdit = layer->Find(QStringLiteral("MenuEdit"));
    m_menuDelete = layer->Find(QStringLiteral("MenuDelete"));
    if (m_buttonsHook)
        m_buttonsHook(m_menuEdit, m_menuDelete);
}

const DiagramDocument *NodeController::document() const
{
    return _common ? &_common->edits().document() : nullptr;
}

const void *NodeController::mirrored(FindRecord find) const
{
    const DiagramDocument *d = document();
    if (!d)
        return nullptr;
    if (d != m_recordFrom || d->rowsVersion() != m_recordVersion) {
        m_record = find(*d, m_row);
        m_recordFrom = d;
        m_recordVersion = d->rowsVersion();
    }
    return m_record;
}

void NodeController::BindContext(Common &common)
{
    _common = &common;
    _config = &common.config();
    keepTemplateScale();
}

void NodeController::keepTemplateScale()
{
    if (m_templateScaleKept)
        return;
    _localScale = gameObject()->localScale();
    m_templateScaleKept = true;
}

void NodeController::Start()
{
    if (!_common)
        if (Common *common = Common::Find())
            BindContext(*common);
    hitBox(2);
}

void NodeController::OnDestroy()
{
    // A node removed mid-drag must not hold back the periodic save for the rest of the session.
    if (m_dragging)
        GameController::_movingObject = false;
}

bool NodeController::PressIsOnThisNode(QPointF worldPoint) const
{
    // A hit in the pointer raycast takes the press before the colliders are looked at.
    if (!engine().pointer().RaycastAll(Camera::main().WorldToScreenPoint(worldPoint)).empty())
        return false;
    for (BoxCollider2D *box : Physics2D::OverlapPointAll(worldPoint)) {
        GameObject *o = box->gameObject();
        if (o == gameObject())
            return true;
        // Anything tagged on top (another node, a menu, a dialog) takes the press.
        if (o->tag() != QLatin1String("Untagged") && o->tag() != QLatin1String("Background"))
            return false;
    }
    return false;
}

void NodeController::UpdateDragging()
{
    if (!isSelected) {
        if (m_dragging)
            endDrag();
        return;
    }
    // A second finger (or the right button) pans or zooms, and the pointer position follows it: the
    // node stays where it is, and a drag already under way ends there.
    if (Input::GetMouseButton(1)) {
        if (m_dragging)
            endDrag();
        return;
    }
    const QPointF pointer = Camera::main().ScreenToWorldPoint(Input::mousePosition());
    if (Input::GetMouseButtonDown(0) && PressIsOnThisNode(pointer)) {
        const QPointF at = gameObject()->position();
        _vecTapX = float(pointer.x() - at.x());
        _vecTapY = float(pointer.y() - at.y());
        m_dragging = true;
        m_pressedAt = gameObject()->localPosition();
        GameController::_movingObject = true;
    } else if (m_dragging && Input::GetMouseButton(0)) {
        const QPointF target(pointer.x() - _vecTapX, pointer.y() - _vecTapY);
        if (target != gameObject()->position()) {
            gameObject()->SetPosition(target);
            if (_common) {
                _common->edits().Dragging(kind(), nodeId(), gameObject()->localPosition());
                _common->RefreshLines(gameObject(), true);
            }
        }
    }
    if (m_dragging && Input::GetMouseButtonUp(0))
        endDrag();
}

void NodeController::endDrag()
{
    m_dragging = false;
    GameController::_movingObject = false;
    if (!_common)
        return;
    // Dragged past the canvas's edge, the node takes the canvas along in the same step.
    DiagramEdits &edits = _common->edits();
    const bool own = !edits.inSession();
    if (own)
        edits.BeginSession({});
    if (edits.MoveNodes({{kind(), nodeId(), m_pressedAt, gameObject()->localPosition()}}))
        CanvasGrowth::Hold(*_common, {gameObject()});
    if (own)
        edits.CommitSession();
}

void NodeController::UpdateHitBoxes(GameObject *main, bool turned, GameObject *edit, GameObject *del)
{
    auto place = [](BoxCollider2D *box, GameObject *part, bool swap) {
        if (!part)
            return;
        // The box itself does not turn with the part, so a turned 240 by 80 part needs an 80 by
        // 240 box.
        QSizeF size = part->size();
        if (swap)
            size.transpose();
        // Parts sit in a layer at the node's origin: their local position is their place in the node.
        QPointF at = part->localPosition();
        if (GameObject *layer = part->parent(); layer && layer->parent())
            at = layer->localTransform().map(at);
        box->SetSize(size);
        box->SetOffset(at);
    };
    place(bodyHitBox(), main, turned);
    place(editHitBox(), edit, false);
    place(deleteHitBox(), del, false);
}

NodeController::BoxInputs NodeController::boxInputs(GameObject *main, GameObject *edit, GameObject *del,
                                                    int layout) const
{
    return {main, edit, del, layout, gameObject()->subtreeRevision()};
}

bool NodeController::HitBoxesStale(GameObject *main, GameObject *edit, GameObject *del, int layout) const
{
    return m_boxesPlaced != boxInputs(main, edit, del, layout);
}

void NodeController::HitBoxesPlaced(GameObject *main, GameObject *edit, GameObject *del, int layout)
{
    // Taken after the boxes were set, whose own changes count in the revision too.
    m_boxesPlaced = boxInputs(main, edit, del, layout);
}

} // namespace relmap
