#pragma once

#include "editor/NodeController.h"
#include "model/Person.h"

#include <optional>

namespace relmap {

class VectorShape;

// A person node: draws its Person in the small or the detailed layout, shows the selection and the
// menu buttons, keeps its hit boxes on what is drawn and follows the finger while selected.
class PersonController : public NodeController
{
public:
    // The selection outline, RGB (76, 129, 229).
    static constexpr Color kSelectedOutline{0.29803923f, 0.5058824f, 0.8980392f, 1.0f};

    // The document's record of the node (an empty one while it mirrors none).
    const Person &person() const;
    QString nodeId() const override { return person().ID; }

    NodeKind kind() const override { return NodeKind::Person; }
    void Render() override;
    void LayOut() override;
    std::vector<GameObject *> layers() const override;
    GameObject *mainPart() const override;

    // Binds the parts of the layout the display type selects; shows that layout unless isFirst.
    void ReloadPublicObjects(bool isFirst);
    void RenderPerson();

    // Whether the layout is the small one (display types 0 to 2).
    static bool IsSmallLayout(PersonDisplayType type);

    void Start() override;
    void Update() override;

    GameObject *_nickname = nullptr;

protected:
    GameObject *buttonsLayer() override;
    qreal buttonsTop() const override;

private:
    // What the selection display is drawn from; an unchanged look is not applied again.
    struct SelectionLook
    {
        bool selected;
        float displayScale, objectScale;
        Color backColor, frameColor;
        bool isFrame;
        ImageType imageType;
        GameObject *frame, *picture, *edit;
        bool operator==(const SelectionLook &) const = default;
    };

    void UpdateSelectionDisplay();
    void ApplyOutline(VectorShape *shape, bool asPicture);
    void RenderSmall();
    void RenderDetailed();
    void renderPicture();
    // The layer of the layout, its parts built the first time it is asked for.
    GameObject *layoutLayer(bool small) const;

    std::optional<SelectionLook> m_shownLook;
    // The main part of the display type it was looked up for.
    mutable GameObject *m_main = nullptr;
    mutable std::optional<PersonDisplayType> m_mainFor;
};

} // namespace relmap
