#include "editor/GroupController.h"

#include "editor/Common.h"
#include "editor/LabelNodeLook.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace relmap {

namespace {

LabelNodeLook lookOf(const Group &r, const TexturePtr &noImage)
{
    LabelNodeLook look;
    look.name = r.Name;
    look.picture = r.Picture ? r.Picture : noImage;
    look.backColor = r.BackColor;
    look.foreColor = r.ForeColor;
    look.frameColor = r.FrameColor;
    look.isFrame = r.IsFrame;
    look.imageType = r.ImageType;
    look.imageOnly = r.DisplayType == GroupDisplayType::ImageOnly;
    look.vertical = r.DisplayType == GroupDisplayType::StringVertical;
    look.objectScale = r.ObjectScale;
    return look;
}

} // namespace

std::vector<GameObject *> GroupController::layers() const
{
    return {gameObject()->Find(QStringLiteral("GroupCanvas"))};
}

GameObject *GroupController::mainPart() const
{
    return gameObject()->Find(group.DisplayType == GroupDisplayType::ImageOnly
                                  ? QStringLiteral("GroupCanvas/Image")
                                  : QStringLiteral("GroupCanvas/ObjectFrame"));
}

void GroupController::RenderGroup()
{
    lookOf(group, _common ? _common->defaultNoImage : nullptr).Render(layers().front());
}

void GroupController::Update()
{
    if (!_common || _common->IsOpenedDialog())
        return;
    GameObject *layer = layers().front();
    lookOf(group, nullptr).ApplySelection(layer, isSelected, _config->DisplayScale);
    GameObject *edit = layer ? layer->Find(QStringLiteral("MenuEdit")) : nullptr;
    GameObject *del = layer ? layer->Find(QStringLiteral("MenuDelete")) : nullptr;
    const float b = ButtonScale(_config->DisplayScale, group.ObjectScale);
    for (GameObject *button : {edit, del})
        if (button) {
            button->SetActive(isSelected);
            button->SetLocalScale({b, b});
        }
    editHitBox()->SetEnabled(isSelected);
    deleteHitBox()->SetEnabled(isSelected);
    UpdateDragging();
    const float s = group.ObjectScale;
    gameObject()->SetLocalScale({s, s});
    UpdateHitBoxes(mainPart(), group.DisplayType == GroupDisplayType::StringVertical, edit, del);
}

} // namespace relmap
