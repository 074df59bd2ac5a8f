/*
 * Draws one person record in either of two layouts and keeps its outline, buttons and hit boxes in
 * step with it. Render binds the parts of the layout that the display type selects, then fills
 * them from the record. Update then runs per frame: selection first, then buttons, dragging and
 * layout. The layout's parts, the main part and the last selection look are cached, so an
 * unchanged frame does little work. Rendering overwrites fills that the selection display also
 * sets, so it must clear the cached look.
 */
#include "editor/PersonController.h"

#include "editor/DiagramEdits.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/NodeParts.h"
#include "editor/NodeTemplates.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"

namespace relmap {

const Person &PersonController::person() const
{
    // One shared empty record lets callers keep a reference and read its fields without a null
    // check while the node mirrors no row.
    static const Person none;
    const auto *r = static_cast<const Person *>(
        mirrored([](const DiagramDocument &d, RowKey key) -> const void * { return d.personByKey(key); }));
    return r ? *r : none;
}

bool PersonController::IsSmallLayout(PersonDisplayType type)
{
    return type == PersonDisplayType::StringHorizontal || type == PersonDisplayType::StringVertical ||
           type == PersonDisplayType::ImageOnly;
}

std::vector<GameObject *> PersonController::layers() const
{
    return {gameObject()->Find(QStringLiteral("PersonCanvas")),
            gameObject()->Find(QStringLiteral("PersonMinCanvas"))};
}

GameObject *PersonController::layoutLayer(bool small) const
{
    GameObject *layer =
        gameObject()->Find(small ? QStringLiteral("PersonMinCanvas") : QStringLiteral("PersonCanvas"));
    // A layer without children has not been built yet, so repeated calls do not add its parts
    // twice.
    if (layer && layer->childCount() == 0) {
        if (small)
            NodeTemplates::AddPersonSmall(layer);
        else
            NodeTemplates::AddPersonDetailed(layer);
    }
    return layer;
}

GameObject *PersonController::mainPart() const
{
    // Asked every frame for the hit boxes; the template's parts stay for the node's life.
    if (m_mainFor == person().DisplayType && m_main)
        return m_main;
    const bool small = IsSmallLayout(person().DisplayType);
    GameObject *layer = layoutLayer(small);
    if (!layer)
        return nullptr;
    // RenderSmall hides the frame for ImageOnly, so the picture stands in as the main part there.
    // A failed lookup leaves m_main null, and the next call searches again.
    m_main = layer->Find(person().DisplayType == PersonDisplayType::ImageOnly ? QStringLiteral("Image")
                                                                            : QStringLiteral("ObjectFrame"));
    m_mainFor = person().DisplayType;
    return m_main;
}

GameObject *PersonController::buttonsLayer()
{
    return layoutLayer(IsSmallLayout(person().DisplayType));
}

qreal PersonController::buttonsTop() const
{
    return IsSmallLayout(person().DisplayType) ? 90 : 190;
}

void PersonController::Start()
{
    NodeController::Start();
    keepTemplateScale();
    // The first pass only binds the parts; which layer is active stays as it was until Render
    // passes false.
    ReloadPublicObjects(true);
}

void PersonController::ReloadPublicObjects(bool isFirst)
{
    const bool small = IsSmallLayout(person().DisplayType);
    GameObject *layer = layoutLayer(small);
    // Looked up directly and not through layoutLayer, which would build the parts of a layout that
    // is not shown.
    GameObject *other =
        gameObject()->Find(small ? QStringLiteral("PersonCanvas") : QStringLiteral("PersonMinCanvas"));
    if (!layer)
        return;
    _frame = layer->Find(QStringLiteral("ObjectFrame"));
    // The small layout's label sits inside the frame, while the detailed one has the name directly
    // under the layer and is the only one to bind a nickname.
    _label = layer->Find(small ? QStringLiteral("ObjectFrame/Label") : QStringLiteral("Name"));
    _picture = layer->Find(QStringLiteral("Image"));
    _nickname = small ? nullptr : layer->Find(QStringLiteral("Nickname"));
    bindButtons(false);
    // The parts may now belong to the other layer, so the selection has to be drawn on them again.
    m_shownLook.reset();
    if (!isFirst) {
        layer->SetActive(true);
        if (other)
            other->SetActive(false);
    }
}

void PersonController::Render()
{
    ReloadPublicObjects(false);
    RenderPerson();
}

void PersonController::RenderPerson()
{
    if (!_frame)
        return;
    // Rendering sets fills and roundness that the selection display then replaces.
    m_shownLook.reset();
    if (IsSmallLayout(person().DisplayType))
        RenderSmall();
    else
        RenderDetailed();
}

void PersonController::RenderSmall()
{
    const bool imageOnly = person().DisplayType == PersonDisplayType::ImageOnly;
    _frame->SetActive(!imageOnly);
    if (_picture)
        _picture->SetActive(imageOnly);
    if (VectorShape *frame = NodeParts::Shape(_frame))
        frame->SetColor(person().BackColor);
    // A picture alone leaves the label's reading direction as it was; its frame is hidden anyway.
    if (imageOnly)
        _frame->SetLocalRotation(0);
    else
        NodeParts::SetVertical(_frame, _label, person().DisplayType == PersonDisplayType::StringVertical);
    if (Text *label = NodeParts::Label(_label)) {
        label->SetText(person().Name);
        label->SetColor(person().ForeColor);
    }
    renderPicture();
}

void PersonController::RenderDetailed()
{
    _frame->SetLocalPosition({0, 0});
    if (Text *name = NodeParts::Label(_label)) {
        name->SetText(person().Name);
        name->SetColor(person().ForeColor);
    }
    if (Text *nickname = NodeParts::Label(_nickname)) {
        nickname->SetText(person().Nickname);
        // Works on a copy, so the record keeps its colour. The alpha is replaced, not multiplied:
        // a ForeColor alpha of 1 or 0.2 gives 0.5 either way.
        Color c = person().ForeColor;
        c.a = 0.5f;
        nickname->SetColor(c);
    }
    if (VectorShape *frame = NodeParts::Shape(_frame))
        frame->SetColor(person().BackColor);
    renderPicture();
}

void PersonController::renderPicture()
{
    if (VectorShape *picture = NodeParts::Shape(_picture)) {
        picture->SetFillTexture(person().ApplyPicture(_common ? _common->defaultPersonPictureImage : nullptr));
        TextureHelper::UpdateShapeImageType(picture, int(person().ImageType), 15);
    }
}

void PersonController::Update()
{
    if (!_common || _common->IsOpenedDialog())
        return;
    // This step binds the buttons of a selected node, so it comes before they are placed. Hit
    // boxes come last, after the node and its buttons have taken this frame's position.
    UpdateSelectionDisplay();
    PlaceButtons();
    UpdateDragging();
    LayOut();
}

void PersonController::LayOut()
{
    keepTemplateScale();
    const float s = DrawnScale(person().ObjectScale);
    // Starts from _localScale and not from the current scale, so repeated frames do not compound:
    // 0.5 with s at 1.5 gives 0.75 every time.
    const QPointF scale(_localScale.x() * s, _localScale.y() * s);
    gameObject()->SetLocalScale(scale);
    GameObject *main = mainPart();
    const int layout = int(person().DisplayType);
    if (!HitBoxesStale(main, m_menuEdit, m_menuDelete, layout))
        return;
    UpdateHitBoxes(main, person().DisplayType == PersonDisplayType::StringVertical, m_menuEdit, m_menuDelete);
    HitBoxesPlaced(main, m_menuEdit, m_menuDelete, layout);
}

// Called once for the frame and once for the picture, and at most one of them gets the record's
// outline. With a BackColor alpha of 1, the frame call compares false with true, so bare is false
// and the outline stays; the picture call compares true with true and drops it. At alpha 0 the
// results swap.
void PersonController::ApplyOutline(VectorShape *shape, bool asPicture)
{
    if (!shape)
        return;
    // An opaque frame carries the outline; a clear one leaves it to the picture.
    const bool bare = asPicture == (person().BackColor.a > 0);
    NodeParts::ApplyOutline(shape, {isSelected, person().IsFrame && !bare, person().FrameColor,
                                    asPicture && person().ImageType == ImageType::Square, DrawnScale(person().ObjectScale),
                                    BackgroundController::DrawnZoom(*_config)});
    if (isSelected)
        shape->SetEnabled(true);
}

void PersonController::UpdateSelectionDisplay()
{
    if (!_frame)
        return;
    // Comes before the look is built because m_menuEdit is part of it: a newly bound button
    // changes the look and so gets drawn.
    if (isSelected)
        bindButtons(true);
    const SelectionLook look{isSelected,         BackgroundController::DrawnZoom(*_config),
                             DrawnScale(person().ObjectScale), person().BackColor,
                             person().FrameColor,  person().IsFrame,
                             person().ImageType,   _frame,
                             _picture,           m_menuEdit};
    if (m_shownLook == look)
        return;
    m_shownLook = look;
    VectorShape *frame = NodeParts::Shape(_frame);
    VectorShape *picture = NodeParts::Shape(_picture);
    ApplyOutline(frame, false);
    ApplyOutline(picture, true);
    // Deselecting puts the record's fill back, and the button hit boxes go off together with the
    // buttons so that hidden buttons take no presses.
    if (!isSelected) {
        if (frame)
            frame->SetColor(person().BackColor);
        for (GameObject *button : {m_menuEdit, m_menuDelete})
            if (button)
                button->SetActive(false);
        editHitBox()->SetEnabled(false);
        deleteHitBox()->SetEnabled(false);
        return;
    }
    // The scale depends on both the zoom and the person's own scale, which is why both are in the
    // look compared above.
    const float b = ButtonScale(BackgroundController::DrawnZoom(*_config), DrawnScale(person().ObjectScale));
    for (GameObject *button : {m_menuEdit, m_menuDelete})
        if (button) {
            button->SetActive(true);
            button->SetLocalScale({b, b});
        }
    bodyHitBox()->SetEnabled(true);
    editHitBox()->SetEnabled(true);
    deleteHitBox()->SetEnabled(true);
}

} // namespace relmap
