#include "editor/RelationController.h"

#include "editor/Common.h"
#include "editor/LabelNodeLook.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace relmap {

namespace {

LabelNodeLook lookOf(const Relation &r, const TexturePtr &noImage)
{
    LabelNodeLook look;
    look.name = r.Name;
    look.picture = r.Picture ? r.Picture : noImage;
    look.backColor = r.BackColor;
    look.foreColor = r.ForeColor;
    look.frameColor = r.FrameColor;
    look.isFrame = r.IsFrame;
    look.imageType = r.ImageType;
    look.imageOnly = r.DisplayType == RelationDisplayType::ImageOnly;
    look.vertical = r.DisplayType == RelationDisplayType::StringVertical;
    look.objectScale = r.ObjectScale;
    return look;
}

} // namespace

std::vector<GameObject *> RelationController::layers() const
{
    return {gameObject()->Find(QStringLiteral("RelationCanvas"))};
}

GameObject *RelationController::mainPart() const
{
    return gameObject()->Find(relation.DisplayType == RelationDisplayType::ImageOnly
                                  ? QStringLiteral("RelationCanvas/Image")
                                  : QStringLiteral("RelationCanvas/ObjectFrame"));
}

void RelationController::RenderRelation()
{
    lookOf(relation, _common ? _common->defaultNoImage : nullptr).Render(layers().front());
}

void RelationController::Update()
{
    if (!_common || _common->IsOpenedDialog())
        return;
    GameObject *layer = layers().front();
    lookOf(relation, nullptr).ApplySelection(layer, isSelected, _config->DisplayScale);
    GameObject *edit = layer ? layer->Find(QStringLiteral("MenuEdit")) : nullptr;
    GameObject *del = layer ? layer->Find(QStringLiteral("MenuDelete")) : nullptr;
    const float b = ButtonScale(_config->DisplayScale, relation.ObjectScale);
    for (GameObject *button : {edit, del})
        if (button) {
            button->SetActive(isSelected);
            button->SetLocalScale({b, b});
        }
    editHitBox()->SetEnabled(isSelected);
    deleteHitBox()->SetEnabled(isSelected);
    UpdateDragging();
    const float s = relation.ObjectScale;
    gameObject()->SetLocalScale({s, s});
    UpdateHitBoxes(mainPart(), relation.DisplayType == RelationDisplayType::StringVertical, edit, del);
}

} // namespace relmap
