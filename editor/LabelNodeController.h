#pragma once

#include <optional>

#include "editor/LabelNodeLook.h"
#include "editor/NodeController.h"

namespace relmap {

// What relation and group nodes share: a drawing layer ("RelationCanvas", "GroupCanvas") holding a
// frame with the name, a picture and the two menu buttons; the selection display, the hit boxes and
// the placement of the picture beside the label.
class LabelNodeController : public NodeController
{
public:
    std::vector<GameObject *> layers() const override { return {layer()}; }
    GameObject *mainPart() const override;

    void Start() override;
    void Update() override;
    void LayOut() override;

protected:
    explicit LabelNodeController(QString layerName) : m_layerName(std::move(layerName)) {}

    GameObject *buttonsLayer() override { return layer(); }
    qreal buttonsTop() const override { return 70; }

    virtual LabelNodeLook look() const = 0;
    virtual LabelNodeLook::Placement placement() const = 0;
    virtual bool draggable() const = 0;

    // Draws the record and places the picture beside the label.
    void RenderLabelNode();

private:
    GameObject *layer() const;
    void bind();
    void placeParts();
    void updateHitBoxes(const LabelNodeLook::Placement &shown);
    // The body box of a label with its picture above or below covers both.
    void refineBodyBox(LabelNodeLook::PicturePlace place);

    QString m_layerName;
    bool m_rendered = false;
    // What the selection look was last applied for: it looks parts up by path, so it runs only when
    // one of these changes, not on every frame of every node.
    struct SelectionInputs
    {
        bool selected;
        float displayScale;
        bool isFrame;
        Color frameColor;
        ImageType imageType;
        float objectScale;
        bool operator==(const SelectionInputs &) const = default;
    };
    std::optional<SelectionInputs> m_selectionApplied;
    // What the buttons and the node's scale were last set for: an unchanged node skips them (and
    // the look they are taken from) in the frame.
    struct StyleInputs
    {
        bool selected;
        float displayScale;
        LabelNodeLook::Placement placement;
        GameObject *menuEdit, *menuDelete;
        QPointF localScale;
        bool operator==(const StyleInputs &) const = default;
    };
    std::optional<StyleInputs> m_styledFor;
};

} // namespace relmap
