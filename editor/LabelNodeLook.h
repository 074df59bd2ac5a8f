#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "editor/NodeController.h"
#include "model/Enumerations.h"

#include <QString>

namespace relmap {

class GameObject;

// The look shared by relation and group nodes: a frame with a label, or a picture, or both.
struct LabelNodeLook
{
    // Where the picture goes for the record's display type.
    enum class PicturePlace { None, Alone, Above, Below };

    QString name;
    TexturePtr picture;
    bool ownPicture = false;
    Color backColor, foreColor, frameColor;
    bool isFrame = false;
    ImageType imageType = ImageType::Rectangle;
    bool imageOnly = false;
    bool vertical = false;
    PicturePlace place = PicturePlace::None;
    float objectScale = 1;

    // The look of a Relation or a Group; their display types share their numbers (the relation's
    // alone has the label above its picture). Without a picture of its own the node shows noImage.
    template <class Record> static LabelNodeLook Of(const Record &record, const TexturePtr &noImage);

    // What a frame of the node reads off the record: no text or picture, so it is cheap to take
    // every frame for every node.
    struct Placement
    {
        PicturePlace place;
        bool vertical, isFrame;
        Color frameColor;
        ImageType imageType;
        float objectScale;
        bool operator==(const Placement &) const = default;
    };
    template <class Record> static Placement PlacementOf(const Record &record);

    // Draws the look into the layer's "ObjectFrame", "ObjectFrame/Label" and "Image".
    void Render(GameObject *layer) const;
    // Outline of the visible part for the selection state at the zoom.
    void ApplySelection(GameObject *layer, bool selected, float displayScale) const;

private:
    static PicturePlace PlaceOf(int displayType);
};

template <class Record> LabelNodeLook LabelNodeLook::Of(const Record &r, const TexturePtr &noImage)
{
    LabelNodeLook look;
    look.name = r.Name;
    look.ownPicture = bool(r.Picture);
    look.picture = r.Picture ? r.Picture : noImage;
    look.backColor = r.BackColor;
    look.foreColor = r.ForeColor;
    look.frameColor = r.FrameColor;
    look.isFrame = r.IsFrame;
    look.imageType = r.ImageType;
    look.place = PlaceOf(int(r.DisplayType));
    look.imageOnly = look.place == PicturePlace::Alone;
    look.vertical = r.DisplayType == decltype(r.DisplayType)::StringVertical;
    look.objectScale = NodeController::DrawnScale(r.ObjectScale);
    return look;
}

template <class Record> LabelNodeLook::Placement LabelNodeLook::PlacementOf(const Record &r)
{
    return {PlaceOf(int(r.DisplayType)),
            r.DisplayType == decltype(r.DisplayType)::StringVertical,
            r.IsFrame,
            r.FrameColor,
            r.ImageType,
            NodeController::DrawnScale(r.ObjectScale)};
}

} // namespace relmap
