#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "dialogs/NodeDialogHelper.h"
#include "editor/DiagramEdits.h"
#include "editor/DialogRequest.h"
#include "engine/Component.h"

#include <QString>

#include <type_traits>

namespace relmap {

class Dropdown;
class GameObject;
class NodeController;
class PersonsListViewController;
class Slider;
class TextInput;
class Toggle;
class VectorShape;

// What the relation and group dialogs share: the label, picture, size, colours, frame and the look of
// the lines, edited in place through the edits of the session their opener began; the persons the
// node joins are written only by a successful close.
class LinkNodeDialog : public Component
{
public:
    static constexpr Color kNameRequiredColor = NodeDialogHelper::kNameRequiredColor;

    // The typed size: a number from 0.3 to 2 stands, anything else gives 1.
    static float ParseScale(const QString &text) { return NodeDialogHelper::ScaleFromText(text); }

    void Start() override;

    void Name_OnEndEdit(const QString &text);
    void ObjectScale_OnEndEdit(const QString &text);
    void ObjectScale_OnValueChanged(double value);
    void ImageType_OnValueChanged(int index);
    void DisplayType_OnValueChanged(int index);
    void IsFrame_OnValueChanged(bool on);
    void LineType_OnValueChanged(int index);
    void LineWidth_OnValueChanged(int index);
    void Image_OnClick();
    // A picture dropped on the picture or its button, or pasted onto it, read as a picked one.
    void Image_OnPicture(const PicturePicker::Source &source);
    void Image_Clear();
    void ImageRotate_OnClick();
    void MenuIcon_OnClick();
    void BackColor_OnClick();
    void ForeColor_OnClick();
    void FrameColor_OnClick();
    void LineColor_OnClick();
    void Delete_OnClick();
    // False while the dialog stays open (the name check failed).
    bool Close_OnClick();

    bool isChanged() const { return _isChanged; }
    const NodeRecord &record() const { return m_record; }

    NodeKind _kind = NodeKind::Relation;
    bool _isNew = false;
    QString _nodeId;
    Common *_common = nullptr;
    GameObject *_camvasTransform = nullptr;
    bool _isChanged = false;
    bool _frameMarksChanged = true;

    TextInput *_name = nullptr, *_sizeInput = nullptr;
    VectorShape *_nameBackground = nullptr;
    VectorShape *_imageButton = nullptr;
    Dropdown *_imageType = nullptr, *_displayType = nullptr, *_lineType = nullptr, *_lineWidth = nullptr;
    Slider *_sizeSlider = nullptr;
    Toggle *_isFrame = nullptr;
    VectorShape *_backColor = nullptr, *_foreColor = nullptr, *_frameColor = nullptr, *_lineColor = nullptr;
    PersonsListViewController *_personList = nullptr;

protected:
    // Loads the kind's own controls after the shared ones.
    virtual void loadOwn() {}
    // Writes the ticked persons into the record and tells whether any was ticked.
    virtual bool collectPersons() = 0;
    // The handlers act only once the dialog has loaded.
    bool ready() const { return _common && !m_loading; }
    // Sends the record as it now stands into the session.
    void apply(bool marksChanged);
    void pickColor(Color NodeRecordColor, std::function<void(const Color &)> store, VectorShape *swatch);
    void showPicture();
    void showScale();
    // fn on the relation or group the dialog edits.
    template <typename Fn> void edit(Fn &&fn)
    {
        std::visit(
            [&fn](auto &r) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, Person>)
                    fn(r);
            },
            m_record);
    }

    NodeRecord m_record;
    bool m_loading = true;

private:
    void closeDialog();
};

class RelationDialogController : public LinkNodeDialog
{
public:
    RelationDialogController() { _frameMarksChanged = false; }
    static GameObject *Make(const DialogRequest &request);
    void LineArrow_OnValueChanged(int index);
    void IsEachArrow_OnClick(bool on);

    Dropdown *_lineArrow = nullptr;
    Toggle *_isEachArrow = nullptr;

protected:
    void loadOwn() override;
    bool collectPersons() override;
};

class GroupDialogController : public LinkNodeDialog
{
public:
    GroupDialogController() { _kind = NodeKind::Group; }
    static GameObject *Make(const DialogRequest &request);
    void GroupBackColor_OnClick();

    VectorShape *_groupBackColor = nullptr;

protected:
    void loadOwn() override;
    bool collectPersons() override;
};

namespace LinkNodeDialogs {
// The relation and group dialogs as the context's templates for their tags.
void Install(Common &common);
} // namespace LinkNodeDialogs

} // namespace relmap
