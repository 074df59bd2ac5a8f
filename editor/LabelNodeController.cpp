/*
 * Runs the shared behaviour of nodes made of a labelled frame and a picture on one layer.
 * Rendering draws the full look and clears two caches of applied state, so the next frame styles
 * the node again; the frame update compares cheap inputs with those caches and does the costly
 * work only on a difference. The steps return early while the frame is not bound.
 */
#include "editor/LabelNodeController.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace relmap {

using PicturePlace = LabelNodeLook::PicturePlace;

GameObject *LabelNodeController::layer() const
{
    return gameObject()->Find(m_layerName);
}

GameObject *LabelNodeController::mainPart() const
{
    // Asked every frame for the hit boxes: the parts bound once, not two look-ups by path.
    const bool alone = placement().place == PicturePlace::Alone;
    if (_frame)
        return alone ? _picture : _frame;
    GameObject *l = layer();
    return l ? l->Find(alone ? QStringLiteral("Image") : QStringLiteral("ObjectFrame")) : nullptr;
}

void LabelNodeController::bind()
{
    GameObject *l = layer();
    if (!l)
        return;
    _frame = l->Find(QStringLiteral("ObjectFrame"));
    _label = l->Find(QStringLiteral("ObjectFrame/Label"));
    _picture = l->Find(QStringLiteral("Image"));
    bindButtons(false);
}

void LabelNodeController::Start()
{
    NodeController::Start();
    bind();
    keepTemplateScale();
    // A new node stays invisible until its record is first drawn.
    if (GameObject *l = layer(); l && !m_rendered)
        l->SetActive(false);
}

void LabelNodeController::RenderLabelNode()
{
    if (!_frame)
        bind();
    if (!_frame)
        return;
    GameObject *l = layer();
    // Start may run after the first draw; this flag then keeps it from hiding the layer again.
    m_rendered = true;
    l->SetActive(true);
    const LabelNodeLook shown = look();
    shown.Render(l);
    m_selectionApplied.reset(); // the render may have reset the outline
    // Otherwise Update would see unchanged inputs and skip the restyle, and the selection outline
    // would not be applied again.
    m_styledFor.reset();
    if (_picture)
        _picture->SetActive(shown.place != PicturePlace::None);
    // Follows the activation above because it hides the picture again beside a label without a
    // picture of its own.
    placeParts();
}

void LabelNodeController::LayOut()
{
    if (!_frame)
        return;
    keepTemplateScale();
    const LabelNodeLook::Placement shown = placement();
    // Multiplies the kept template scale, not the current one, so repeated calls do not compound.
    gameObject()->SetLocalScale({_localScale.x() * shown.objectScale, _localScale.y() * shown.objectScale});
    updateHitBoxes(shown);
}

void LabelNodeController::placeParts()
{
    if (!_picture || !_frame)
        return;
    const LabelNodeLook shown = look();
    const PicturePlace place = shown.place;
    if (place == PicturePlace::Alone)
        _picture->SetLocalPosition({0, 0});
    if (place != PicturePlace::Above && place != PicturePlace::Below)
        return;
    const qreal labelHeight = _label ? _label->size().height() : _frame->size().height();
    // Half of each height plus a gap of 10 per unit of scale: a label 70 high and a picture 140
    // high at scale 1 give 35 + 70 + 10 = 115.
    const qreal y = labelHeight * 0.5 + _picture->size().height() * 0.5 + shown.objectScale * 10;
    _picture->SetLocalPosition({0, place == PicturePlace::Below ? -y : y});
    if (!shown.ownPicture)
        _picture->SetActive(false);
}

void LabelNodeController::updateHitBoxes(const LabelNodeLook::Placement &shown)
{
    const PicturePlace place = shown.place;
    GameObject *main = mainPart();
    // One distinct number for each pair: Above with the vertical flag gives 2 * 2 + 1 = 5, Below
    // without it 6.
    const int layout = int(place) * 2 + int(shown.vertical);
    if (!HitBoxesStale(main, m_menuEdit, m_menuDelete, layout))
        return;
    UpdateHitBoxes(main, shown.vertical, m_menuEdit, m_menuDelete);
    refineBodyBox(place);
    HitBoxesPlaced(main, m_menuEdit, m_menuDelete, layout);
}

void LabelNodeController::refineBodyBox(PicturePlace place)
{
    if ((place != PicturePlace::Above && place != PicturePlace::Below) || !_frame)
        return;
    // Label and picture together.
    const qreal p = _picture && _picture->activeSelf() ? _picture->size().height() : 0;
    const QSizeF size(_frame->size().width(), _frame->size().height() + p);
    // A frame 80 high with a picture of 140 above gives a box 220 high centred at 70, from -40 to
    // 180; with the picture hidden the box has the frame's own size.
    const QPointF centre(_frame->localPosition().x(), place == PicturePlace::Below ? -p * 0.5 : p * 0.5);
    BoxCollider2D *body = bodyHitBox();
    body->SetSize(size);
    body->SetOffset(centre);
}

void LabelNodeController::Update()
{
    if (!_common || _common->IsOpenedDialog() || !_frame)
        return;
    // Comes before the inputs are gathered, so newly built buttons change the pointers in them and
    // are styled in this same frame.
    if (isSelected)
        bindButtons(true);
    const float displayScale = BackgroundController::DrawnZoom(*_config);
    const StyleInputs inputs{isSelected, displayScale, placement(), m_menuEdit, m_menuDelete, _localScale};
    const bool restyle = m_styledFor != inputs;
    if (restyle) {
        const LabelNodeLook shown = look();
        const SelectionInputs selection{isSelected,       displayScale,    shown.isFrame,
                                        shown.frameColor, shown.imageType, shown.objectScale};
        if (m_selectionApplied != selection) {
            shown.ApplySelection(layer(), isSelected, displayScale);
            m_selectionApplied = selection;
        }
        // Cancels zoom and node scale: at zoom 0.5 and scale 1 the buttons get scale 2.
        const float b = ButtonScale(displayScale, shown.objectScale);
        for (GameObject *button : {m_menuEdit, m_menuDelete})
            if (button) {
                if (button->activeSelf() != isSelected)
                    button->SetActive(isSelected);
                button->SetLocalScale({b, b});
            }
        editHitBox()->SetEnabled(isSelected);
        deleteHitBox()->SetEnabled(isSelected);
    }
    PlaceButtons();
    if (draggable())
        UpdateDragging();
    if (restyle) {
        const float s = inputs.placement.objectScale;
        gameObject()->SetLocalScale({_localScale.x() * s, _localScale.y() * s});
        m_styledFor = inputs;
    }
    // Comes last, as restyling and placing the buttons can move or show parts that the boxes
    // follow.
    updateHitBoxes(inputs.placement);
}

} // namespace relmap
