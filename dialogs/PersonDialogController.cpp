/*
 * Keeps a working copy of one person's record, fills the controls from it and writes the whole
 * copy back into the diagram after each edit. Start loads the copy by _personId, so that id has to
 * be set beforehand. The event handlers check ready() first, then change one field of m_person and
 * hand over to apply. The picture and colour pickers answer later, through callbacks that end in
 * the same apply. Closing flushes the text inputs, may refuse over the name, ends the edit session
 * and then destroys the dialog's root.
 */
#include "dialogs/PersonDialogController.h"

#include "dialogs/ColorPickerController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DiagramSettingsMath.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/GameController.h"
#include "editor/PersonController.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"
#include "platform/Localization.h"

#include <utility>

namespace relmap {

using DialogLook::ComponentAt;
using NodeDialogHelper::ShowBanner;

PersonDialogController *PersonDialogController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("PersonEditCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<PersonDialogController>() : nullptr;
}

// The position in the returned list is also the dropdown's option number, with 0 taken by the none
// entry. The two find functions below rely on that. Leaving out skipID keeps a person from being
// offered as their own spouse or parent.
std::vector<PersonDialogController::IDList>
PersonDialogController::makeDropdownList(const QString &nonItemName, const QString &skipID,
                                         const std::vector<Person> &persons)
{
    std::vector<IDList> list;
    list.reserve(persons.size() + 1);
    list.push_back({QString(), nonItemName});
    for (const Person &p : persons)
        if (p.ID != skipID)
            list.push_back({p.ID, p.Name.isEmpty() ? Localization::Text(QStringLiteral("NoName")) : p.Name});
    return list;
}

int PersonDialogController::findIndexFromDropdown(const std::vector<IDList> &list, const QString &id)
{
    // Entries with an empty ID are passed over, so an unset id falls through to 0, the none entry.
    // An id that is no longer in the list ends there too.
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].ID.isEmpty() && list[i].ID == id)
            return int(i);
    return 0;
}

QString PersonDialogController::findSelectIdFromDropdown(const std::vector<IDList> &list, int value)
{
    // Option 0 and numbers outside the list both mean nobody, returned as an empty id. With the
    // none entry and two persons, values 1 and 2 give an id, while 0, -1 and 3 give the empty
    // string.
    if (value < 1 || value >= int(list.size()))
        return QString();
    return list[size_t(value)].ID;
}

void PersonDialogController::Start()
{
    _common = Common::Find();
    // The canvas holding this component sits under the dialog's root, and deleteDialog destroys
    // that root to take the whole dialog away.
    _camvasTransform = gameObject()->parent();
    const auto record = _common ? _common->edits().recordOf(NodeKind::Person, _personId) : std::nullopt;
    // Without a matching person record the dialog stays inert: _common is null and m_loading is
    // still true, so ready() is false for the handlers. Closing then skips the session and just
    // removes the dialog.
    if (!record || !std::holds_alternative<Person>(*record)) {
        _common = nullptr;
        return;
    }
    m_person = std::get<Person>(*record);

    // What the controls report while they are filled is not the user's doing.
    m_loading = true;
    if (_name)
        _name->SetTextWithoutNotify(m_person.Name);
    if (_nickname)
        _nickname->SetTextWithoutNotify(m_person.Nickname);
    if (_imageType)
        _imageType->SetValueWithoutNotify(int(m_person.ImageType));
    showPicture();
    showScale();
    if (_backColor)
        _backColor->SetColor(m_person.BackColor);
    if (_foreColor)
        _foreColor->SetColor(m_person.ForeColor);
    if (_isFrame)
        _isFrame->SetIsOnWithoutNotify(m_person.IsFrame);
    if (_frameColor)
        _frameColor->SetColor(m_person.FrameColor);
    loadFamily(_spouse, _spouses, "ItemSpouse", m_person.SpouseID);
    // The spouse as it was on opening is remembered because m_person.SpouseID follows the dropdown
    // from here on. settleSpouse compares the two at closing.
    _orgSpouseId = m_person.SpouseID;
    loadFamily(_father, _fathers, "ItemFather", m_person.FatherID);
    loadFamily(_mother, _mothers, "ItemMother", m_person.MotherID);
    if (_memo)
        _memo->SetTextWithoutNotify(m_person.Memo);
    if (_displayType)
        _displayType->SetValueWithoutNotify(int(m_person.DisplayType));
    if (_familyTreePart) {
        const bool tree = _common->config().Mode == DiagramMode::FamilyTree;
        _familyTreePart->SetActive(tree);
        if (!tree)
            closeFamilyGap();
    }
    m_loading = false;
    _isChanged = false;
    if (_name)
        _name->Focus();
    ShowBanner(true);
}

void PersonDialogController::closeFamilyGap()
{
    // What lies below the hidden panel moves up into its place, and the scroll ends with the memo.
    GameObject *body = _familyTreePart->parent();
    // Positions are taken as centres with y growing upwards. A panel 300 high at y -500 has its
    // bottom at -650, so a child at -700 moves up to -400, while one at -200 stays.
    const qreal gap = _familyTreePart->size().height();
    const qreal bottom = _familyTreePart->localPosition().y() - gap / 2;
    for (GameObject *o : body->children())
        if (o->localPosition().y() < bottom)
            o->SetLocalPosition(o->localPosition() + QPointF(0, gap));
    // The scrolled content loses the same height that the children moved up by, otherwise an empty
    // strip would remain below the last of them.
    if (GameObject *content = body->parent())
        content->SetSize({content->size().width(), content->size().height() - gap});
}

void PersonDialogController::loadFamily(Dropdown *dropdown, std::vector<IDList> &list, const char *noneKey,
                                        const QString &id)
{
    // The names come from the live person controllers, so the choices show the diagram as it is
    // when the dialog opens.
    std::vector<Person> persons;
    for (PersonController *p : _common->GetPersons())
        persons.push_back(p->person());
    // The list is stored even when there is no dropdown, and it has to keep the order of the
    // options, since the handlers later turn an option number back into an id through it.
    list = makeDropdownList(Localization::Text(QString::fromLatin1(noneKey)), _personId, persons);
    if (!dropdown)
        return;
    QStringList options;
    options.reserve(qsizetype(list.size()));
    for (const IDList &entry : list)
        options << entry.dispName;
    dropdown->SetOptions(options);
    dropdown->SetValueWithoutNotify(findIndexFromDropdown(list, id));
}

void PersonDialogController::apply(bool changes)
{
    // The flag is only ever raised here. A call with false leaves an earlier change standing, so a
    // shape change after a typed name does not undo the mark.
    if (changes)
        _isChanged = true;
    if (!_common)
        return;
    _common->edits().ChangeRecord(m_person);
    // A redrawn node shows itself; a new one stays hidden until its dialog closes.
    if (_isNew)
        if (GameObject *node = _common->edits().nodeOf(NodeKind::Person, _personId))
            if (auto *c = node->GetComponent<PersonController>())
                for (GameObject *layer : c->layers())
                    layer->SetActive(false);
}

void PersonDialogController::showPicture()
{
    if (!_imageButton)
        return;
    // The default person picture is passed along for the texture choice, and the shape is set
    // afterwards from ImageType. Call this after either field changes.
    _imageButton->SetFillTexture(m_person.ApplyPicture(_common ? _common->defaultPersonPictureImage : nullptr));
    TextureHelper::UpdateShapeImageType(_imageButton, int(m_person.ImageType),
                                        NodeDialogHelper::kPictureRoundness);
}

void PersonDialogController::showScale()
{
    // The former value is put back at the end instead of plain false, because Start calls this in
    // the middle of its own loading and must stay in that state afterwards.
    const bool loading = std::exchange(m_loading, true);
    if (_sizeInput)
        _sizeInput->SetTextWithoutNotify(DiagramSettingsMath::NumberText(m_person.ObjectScale));
    // The slider counts in tenths: a scale of 1.2 stands at 12, and ObjectScale_OnValueChanged
    // turns 12 back into 1.2.
    if (_sizeSlider)
        _sizeSlider->SetValueWithoutNotify(m_person.ObjectScale * 10);
    m_loading = loading;
}

void PersonDialogController::endText(TextInput *input, QString Person::*field)
{
    // Unchanged text is ignored, so merely leaving a field does not mark the dialog changed. It
    // also lets Close_OnClick run the three text handlers again without effect when they have
    // already done their work.
    if (!ready() || !input || input->text() == m_person.*field)
        return;
    m_person.*field = input->text();
    apply(true);
}

void PersonDialogController::Name_OnEndEdit()
{
    endText(_name, &Person::Name);
}
void PersonDialogController::Nickname_OnEndEdit()
{
    endText(_nickname, &Person::Nickname);
}
void PersonDialogController::Memo_OnEndEdit()
{
    endText(_memo, &Person::Memo);
}

void PersonDialogController::ObjectScale_OnEndEdit()
{
    if (!ready() || !_sizeInput)
        return;
    m_person.ObjectScale = ScaleFromText(_sizeInput->text());
    // The accepted number is written back to both controls, so typing 5, which is out of range,
    // leaves 1 in the field and 10 on the slider.
    showScale();
    apply(true);
}

void PersonDialogController::ObjectScale_OnValueChanged()
{
    if (!ready() || !_sizeSlider)
        return;
    m_person.ObjectScale = float(_sizeSlider->value() * 0.1);
    showScale();
    apply(true);
}

void PersonDialogController::ImageType_OnValueChanged()
{
    if (!ready() || !_imageType)
        return;
    m_person.ImageType = ImageType(_imageType->value());
    showPicture();
    // The shape alone does not keep a new person.
    apply(false);
}

void PersonDialogController::DisplayType_OnValueChanged()
{
    if (!ready() || !_displayType)
        return;
    m_person.DisplayType = PersonDisplayType(_displayType->value());
    apply(true);
}

void PersonDialogController::IsFrame_OnValueChanged()
{
    if (!ready() || !_isFrame)
        return;
    m_person.IsFrame = _isFrame->isOn();
    apply(true);
}

void PersonDialogController::SpouseID_OnValueChanged()
{
    if (!ready() || !_spouse)
        return;
    m_person.SpouseID = findSelectIdFromDropdown(_spouses, _spouse->value());
    apply(true);
}

void PersonDialogController::FatherID_OnValueChanged()
{
    if (!ready() || !_father)
        return;
    m_person.FatherID = findSelectIdFromDropdown(_fathers, _father->value());
    apply(true);
}

void PersonDialogController::MotherID_OnValueChanged()
{
    if (!ready() || !_mother)
        return;
    m_person.MotherID = findSelectIdFromDropdown(_mothers, _mother->value());
    apply(true);
}

void PersonDialogController::pickColor(Color Person::*field, VectorShape *swatch)
{
    if (!ready())
        return;
    // The member pointer lets one function serve all three colours. The record, the swatch and the
    // diagram are updated each time the picker reports a colour, not when it is opened.
    ColorPickerController::Open(*_common, m_person.*field, [this, field, swatch](const Color &c) {
        m_person.*field = c;
        if (swatch)
            swatch->SetColor(c);
        apply(true);
    });
}

void PersonDialogController::BackColor_OnClick()
{
    pickColor(&Person::BackColor, _backColor);
}
void PersonDialogController::ForeColor_OnClick()
{
    pickColor(&Person::ForeColor, _foreColor);
}
void PersonDialogController::FrameColor_OnClick()
{
    pickColor(&Person::FrameColor, _frameColor);
}

void PersonDialogController::Image_OnClick()
{
    // A click passes an empty source and otherwise takes the same path as a dropped or pasted
    // picture.
    Image_OnPicture({});
}

void PersonDialogController::Image_OnPicture(const PicturePicker::Source &source)
{
    if (!ready())
        return;
    NodeDialogHelper::PickPicture(gameObject(), _common->config().AdjustImageSize(), source,
                                  [this](const TexturePtr &cut) { Image_OnCropped(cut); });
}

void PersonDialogController::Image_OnCropped(const TexturePtr &cropped)
{
    // A null texture leaves the current picture as it is. Removing the picture goes through
    // Image_Clear instead.
    if (!cropped || !_common)
        return;
    m_person.Picture = cropped;
    showPicture();
    ShowBanner(true);
    apply(true);
}

void PersonDialogController::Image_Clear()
{
    if (!ready())
        return;
    m_person.Picture = nullptr;
    showPicture();
    apply(true);
}

void PersonDialogController::ImageRotate_OnClick()
{
    if (!ready())
        return;
    m_person.Picture = NodeDialogHelper::Rotated(m_person.Picture);
    showPicture();
    apply(true);
}

void PersonDialogController::MenuIcon_OnClick()
{
    if (!ready())
        return;
    NodeDialogHelper::PickIcon(*_common, [this](const TexturePtr &icon) { Image_OnIcon(icon); });
}

void PersonDialogController::Image_OnIcon(const TexturePtr &icon)
{
    if (!icon || !_common)
        return;
    m_person.Picture = icon;
    showPicture();
    apply(true);
}

void PersonDialogController::settleSpouse()
{
    // An untouched spouse leaves the other records alone. Choosing another and then going back to
    // the first also counts as untouched, since just the opening and final values are compared.
    if (m_person.SpouseID == _orgSpouseId)
        return;
    DiagramEdits &edits = _common->edits();
    auto setSpouse = [&edits](const QString &id, const QString &spouse) {
        if (id.isEmpty())
            return;
        // A spouse id that names no person is passed over.
        if (auto record = edits.recordOf(NodeKind::Person, id)) {
            std::get<Person>(*record).SpouseID = spouse;
            edits.ChangeRecord(*record);
        }
    };
    // The link is kept on both sides. If A was married to B and now has C, B's SpouseID is emptied
    // and C's is set to A. A's own record already holds C through apply. Either id may be empty,
    // when a spouse was just added or just removed.
    setSpouse(_orgSpouseId, QString());
    setSpouse(m_person.SpouseID, m_person.ID);
}

bool PersonDialogController::Close_OnClick()
{
    // Typing ends when the input loses the focus, which a tap on the button need not take from it.
    Name_OnEndEdit();
    Nickname_OnEndEdit();
    Memo_OnEndEdit();
    // The name is demanded only once something counts as changed, so a new person left as it was
    // can be closed without one. This has to come after the text handlers, which can still set
    // both the name and the flag.
    if (_isChanged && !NodeDialogHelper::NameGiven(m_person.Name, _nameBackground))
        return false;
    // The spouse update is handed over as a callback so that it belongs to the session being
    // ended. The dialog must still exist at this point, because the callback uses its fields.
    if (_common)
        NodeDialogHelper::EndSession(_common->edits(), _isNew, _isChanged, NodeKind::Person, _personId,
                                     [this] { settleSpouse(); });
    deleteDialog();
    GameController::_movingObject = false;
    return true;
}

void PersonDialogController::Delete_OnClick()
{
    NodeDialogHelper::AskDelete(NodeKind::Person, _name ? _name->text() : QString(), [this] { DeleteConfirmed(); });
}

void PersonDialogController::DeleteConfirmed()
{
    if (_common)
        NodeDialogHelper::DeleteNode(_common->edits(), _isNew, NodeKind::Person, _personId);
    // With _common cleared, deleteDialog skips the node and the lines and just removes the dialog
    // and the banner.
    _common = nullptr;
    deleteDialog();
    GameController::_movingObject = false;
}

void PersonDialogController::deleteDialog()
{
    // The node is looked up again by id instead of being kept, since edits may redraw it and
    // ending the session may leave none. In that case just the lines are redrawn.
    if (_common)
        if (GameObject *node = _common->edits().nodeOf(NodeKind::Person, _personId))
            if (auto *c = node->GetComponent<PersonController>()) {
                // A new node was hidden while its dialog was up.
                c->ReloadPublicObjects(false);
                c->RenderPerson();
            }
    if (_common)
        _common->RedrowLines();
    if (_camvasTransform)
        _camvasTransform->Destroy();
    ShowBanner(false);
}

} // namespace relmap
