#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "dialogs/NodeDialogHelper.h"
#include "editor/DialogRequest.h"
#include "engine/Component.h"
#include "model/Person.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace relmap {

class Common;
class Dropdown;
class GameObject;
class PersonController;
class Slider;
class TextInput;
class Toggle;
class VectorShape;

// The dialog that edits one person of the open diagram: texts, picture, its shape, display type,
// size, colours, frame and, in a family tree, spouse, father and mother. Its root is tagged
// "DialogEditPerson" and holds "PersonEditCanvas". Every change goes into the diagram at once through
// the edits, inside the session its opener began; closing ends that session as one undo step, or
// reverts it for a new person nothing counted as a change for.
class PersonDialogController : public Component
{
public:
    static constexpr Color kNameRequiredColor = NodeDialogHelper::kNameRequiredColor;

    struct IDList
    {
        QString ID;
        QString dispName;
        bool operator==(const IDList &) const = default;
    };

    static GameObject *Make(const DialogRequest &request);
    static PersonDialogController *Of(GameObject *dialog);

    // A typed size: a decimal from 0.3 to 2, anything else gives 1.
    static float ScaleFromText(const QString &text) { return NodeDialogHelper::ScaleFromText(text); }
    // The none entry, then every person but skipID in the given order, unnamed ones as "NoName" says.
    static std::vector<IDList> makeDropdownList(const QString &nonItemName, const QString &skipID,
                                                const std::vector<Person> &persons);
    static int findIndexFromDropdown(const std::vector<IDList> &list, const QString &id);
    static QString findSelectIdFromDropdown(const std::vector<IDList> &list, int value);

    void Start() override;

    void Name_OnEndEdit();
    void Nickname_OnEndEdit();
    void Memo_OnEndEdit();
    void ObjectScale_OnEndEdit();
    void ObjectScale_OnValueChanged();
    void ImageType_OnValueChanged();
    void DisplayType_OnValueChanged();
    void IsFrame_OnValueChanged();
    void SpouseID_OnValueChanged();
    void FatherID_OnValueChanged();
    void MotherID_OnValueChanged();
    void BackColor_OnClick();
    void ForeColor_OnClick();
    void FrameColor_OnClick();
    void Image_OnClick();
    // A picture dropped on the picture button or pasted onto it, read as a picked one.
    void Image_OnPicture(const PicturePicker::Source &source);
    void Image_OnCropped(const TexturePtr &cropped);
    void Image_Clear();
    void ImageRotate_OnClick();
    void MenuIcon_OnClick();
    void Image_OnIcon(const TexturePtr &icon);
    void Delete_OnClick();
    // False while the dialog stays open (the name check failed).
    bool Close_OnClick();
    // What "yes" in the delete question does.
    void DeleteConfirmed();

    const Person &person() const { return m_person; }
    bool isChanged() const { return _isChanged; }

    Common *_common = nullptr;
    bool _isNew = false;
    QString _personId;
    GameObject *_camvasTransform = nullptr;
    QString _orgSpouseId;
    std::vector<IDList> _spouses, _fathers, _mothers;
    bool _isChanged = false;

    TextInput *_name = nullptr, *_nickname = nullptr, *_memo = nullptr, *_sizeInput = nullptr;
    VectorShape *_nameBackground = nullptr;
    VectorShape *_imageButton = nullptr;
    Dropdown *_imageType = nullptr, *_displayType = nullptr;
    Dropdown *_spouse = nullptr, *_father = nullptr, *_mother = nullptr;
    Slider *_sizeSlider = nullptr;
    VectorShape *_backColor = nullptr, *_foreColor = nullptr, *_frameColor = nullptr;
    Toggle *_isFrame = nullptr;
    GameObject *_familyTreePart = nullptr;

private:
    bool ready() const { return _common && !m_loading; }
    // Writes the record into the diagram; `changes` marks the dialog changed.
    void apply(bool changes);
    void showPicture();
    void showScale();
    void closeFamilyGap();
    void loadFamily(Dropdown *dropdown, std::vector<IDList> &list, const char *noneKey, const QString &id);
    void pickColor(Color Person::*field, VectorShape *swatch);
    void endText(TextInput *input, QString Person::*field);
    void settleSpouse();
    void deleteDialog();

    Person m_person;
    bool m_loading = true;
};

} // namespace relmap
