/*
 * Runs the diagram settings dialog on a session that holds the settings being edited. Start finds
 * the controls by path, fills them from the session and only then lets the handlers act. Each
 * handler copies one control's value into the session and has it applied, at once for texts and
 * choices and through ApplyOnRelease for sliders. Closing flushes the session, adds the edits that
 * follow from the final settings (smaller pictures, removed family links) and commits last, so
 * that those edits come before the commit.
 */
#include "dialogs/ConfigDiagramDialogController.h"

#include "dialogs/ColorPickerController.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DiagramSettingsMath.h"
#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"
#include "platform/Localization.h"
#include "platform/UrlOpener.h"
#include "ui/MessageHelper.h"

#include <QDebug>

#include <cmath>

namespace relmap {

namespace {

using DialogLook::ComponentAt;

// Used above the first panel, between panels and below the last one.
constexpr qreal kPanelGap = 24;

// A picture resized to side x side; none, or one already that size, stays as it is.
template <typename Record> bool shrink(Record &record, int side)
{
    // Both sides must match for a picture to be left alone: at side 256, one of 256 x 200 is still
    // resized. The result tells the caller whether the record needs an edit at all.
    if (!record.Picture || (record.Picture->width() == side && record.Picture->height() == side))
        return false;
    record.Picture = TextureHelper::GetResizedTexture(record.Picture, side, side);
    return true;
}

} // namespace

// Gives null for a null dialog as well as for one without the card or the controller.
ConfigDiagramDialogController *ConfigDiagramDialogController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("ConfigDiagramCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<ConfigDiagramDialogController>() : nullptr;
}

void ConfigDiagramDialogController::Start()
{
    // The card's parent is the dialog's root, which Close_OnClick destroys.
    _camvasTransform = gameObject()->parent();
    _camvasContent = gameObject()->Find(QStringLiteral("ScrollView/Viewport/Content"));
    if (GameObject *bg = GameObject::FindWithTag(EditorTags::Background))
        _background = bg->GetComponent<BackgroundController>();
    GameObject *c = _camvasContent;
    _title = ComponentAt<TextInput>(c, "TitlePanel/Title");
    _detail = ComponentAt<TextInput>(c, "DetailPanel/Detail");
    _link = ComponentAt<TextInput>(c, "LinkPanel/Link");
    _linkWarning = c ? c->Find(QStringLiteral("LinkPanel/LinkWarning")) : nullptr;
    _category = ComponentAt<Dropdown>(c, "CategoryPanel/Category");
    _widthInput = ComponentAt<TextInput>(c, "CanvasSize/WidthInput");
    _widthSlider = ComponentAt<Slider>(c, "CanvasSize/WidthSlider");
    _heightInput = ComponentAt<TextInput>(c, "CanvasSize/HeightInput");
    _heightSlider = ComponentAt<Slider>(c, "CanvasSize/HeightSlider");
    _imageResolutionSlider = ComponentAt<Slider>(c, "ImageResolution/ImageResolutionSlider");
    _imageResolutionValue = ComponentAt<Text>(c, "ImageResolution/Value");
    _mode = ComponentAt<Dropdown>(c, "ModePanel/Mode");
    _familyTreePert = c ? c->Find(QStringLiteral("FamilyTreePert")) : nullptr;
    _lineColor = ComponentAt<VectorShape>(c, "FamilyTreePert/LineColor/Color");
    _lineType = ComponentAt<Dropdown>(c, "FamilyTreePert/LineType");
    _lineWidth = ComponentAt<Dropdown>(c, "FamilyTreePert/LineWidth");
    // Element i belongs to "IsTemplate" with i + 1 and so to template number i + 1. The temporary
    // byte array behind constData lives until the call has returned.
    for (int i = 0; i < 3; ++i)
        _templates[i] = ComponentAt<Toggle>(
            c, QStringLiteral("DefaultTemplate/IsTemplate%1").arg(i + 1).toLatin1().constData());

    // What the controls report while they are filled is not the user's doing: the handlers wait for
    // the context and for the end of loading.
    m_loading = true;
    // If no session begins, m_loading stays true and the controls stay unfilled.
    if (!m_session.Begin(Common::Find(), QStringLiteral("Settings")))
        return;
    if (_title)
        _title->SetTextWithoutNotify(m_session.config.Title);
    if (_detail)
        _detail->SetTextWithoutNotify(m_session.info.Detail);
    if (_link)
        _link->SetTextWithoutNotify(m_session.info.Link);
    // The text was set without notifying, so the warning has to be brought up to date by hand.
    // This works during loading because that handler does not ask ready().
    Link_OnValueChanged();
    if (_category) {
        // The dropdown was built empty, so the options come before the selection. Their order must
        // follow the Category enum, whose values are used as indices here and in
        // Category_OnValueChanged.
        _category->SetOptions({Localization::Text(QStringLiteral("ItemCategoryPrivate")),
                               Localization::Text(QStringLiteral("ItemCategoryGeneral")),
                               Localization::Text(QStringLiteral("ItemCategoryMovieTV")),
                               Localization::Text(QStringLiteral("ItemCategoryNovel")),
                               Localization::Text(QStringLiteral("ItemCategoryComicAnimation")),
                               Localization::Text(QStringLiteral("ItemCategoryOther"))});
        _category->SetValueWithoutNotify(int(m_session.info.Category));
    }
    showCanvasSize();
    // Kept so that closing can tell whether the resolution ended up lower than it was at the
    // start.
    _preImageResolution = m_session.config.ImageResolution;
    showImageResolution();
    if (_mode) {
        // The order must match DiagramMode, since the index is cast to it and back.
        _mode->SetOptions({Localization::Text(QStringLiteral("Castorweb")),
                           Localization::Text(QStringLiteral("FamilyTree"))});
        _mode->SetValueWithoutNotify(int(m_session.config.Mode));
    }
    if (_lineColor)
        _lineColor->SetColor(m_session.config.TreeLineColor);
    if (_lineType)
        _lineType->SetValueWithoutNotify(int(m_session.config.TreeLineType));
    if (_lineWidth)
        _lineWidth->SetValueWithoutNotify(m_session.config.TreeLineWidth - 1);
    showTemplates();
    // Visibility is settled before relayout, which leaves out inactive panels.
    if (_familyTreePert)
        _familyTreePert->SetActive(m_session.config.Mode == DiagramMode::FamilyTree);
    relayout();
    // Set only once all controls are filled; from here on the handlers may change the settings.
    _common = m_session.common();
    m_loading = false;
}

void ConfigDiagramDialogController::Update()
{
    m_session.Update();
}


void ConfigDiagramDialogController::showCanvasSize()
{
    // The earlier state is saved and put back, not simply cleared, because Start calls this while
    // m_loading is already true and must stay so until its own end.
    const bool loading = std::exchange(m_loading, true);
    if (_widthInput)
        _widthInput->SetTextWithoutNotify(DiagramSettingsMath::NumberText(m_session.config.CanvasSizeWidth));
    if (_heightInput)
        _heightInput->SetTextWithoutNotify(DiagramSettingsMath::NumberText(m_session.config.CanvasSizeHeight));
    // A size the sliders cannot show (a built-in picture may set one) stays as stored.
    if (_widthSlider)
        _widthSlider->SetValueWithoutNotify(m_session.config.CanvasSizeWidth);
    if (_heightSlider)
        _heightSlider->SetValueWithoutNotify(m_session.config.CanvasSizeHeight);
    m_loading = loading;
}

// Shows the step on the slider and beside it the side length it leads to. The single argument
// replaces both markers, so a side of 256 reads "256 × 256".
void ConfigDiagramDialogController::showImageResolution()
{
    if (_imageResolutionSlider)
        _imageResolutionSlider->SetValueWithoutNotify(m_session.config.ImageResolution);
    if (_imageResolutionValue) {
        const int side = m_session.config.AdjustImageSize();
        _imageResolutionValue->SetText(QStringLiteral("%1 × %1").arg(side));
    }
}

void ConfigDiagramDialogController::showTemplates()
{
    // Stored template numbers begin at 1, so element 0 is on for template 1. A stored number
    // outside 1 to 3 leaves all three off.
    for (int i = 0; i < 3; ++i)
        if (_templates[i])
            _templates[i]->SetIsOnWithoutNotify(m_session.config.DefaultTemplate == i + 1);
}

// Stacks the active panels downward in child order; a hidden one takes up no space. With heights
// 190 and 290 the first centre is -(24 + 95) = -119, the next panel begins at 238 and its centre
// is -383. It must run again whenever a panel is shown or hidden.
void ConfigDiagramDialogController::relayout()
{
    if (!_camvasContent)
        return;
    qreal top = kPanelGap;
    for (GameObject *panel : _camvasContent->children()) {
        if (!panel->activeSelf())
            continue;
        const qreal h = panel->size().height();
        panel->SetLocalPosition({0, -(top + h / 2)});
        top += h + kPanelGap;
    }
    // By now top includes the gap after the last panel, so it is the full height to scroll over.
    // The width is kept.
    _camvasContent->SetSize({_camvasContent->size().width(), top});
}

void ConfigDiagramDialogController::Title_OnEndEdit()
{
    if (!ready() || !_title)
        return;
    m_session.config.Title = _title->text();
    m_session.Apply();
}

void ConfigDiagramDialogController::Detail_OnEndEdit()
{
    if (!ready() || !_detail)
        return;
    m_session.info.Detail = _detail->text();
    m_session.Apply();
}

void ConfigDiagramDialogController::Link_OnEndEdit()
{
    if (!ready() || !_link)
        return;
    // Trimmed before storing, so the stored link is the same text that the warning check looks at.
    m_session.info.Link = _link->text().trimmed();
    m_session.Apply();
}

void ConfigDiagramDialogController::Link_OnValueChanged()
{
    if (!_link || !_linkWarning)
        return;
    const QString typed = _link->text().trimmed();
    // An empty field is no mistake and shows no warning. Strict parsing keeps malformed text from
    // being repaired into a valid address. The warning only informs; Link_OnEndEdit stores the
    // text either way.
    _linkWarning->SetActive(!typed.isEmpty() && !UrlOpener::IsAllowed(QUrl(typed, QUrl::StrictMode)));
}

void ConfigDiagramDialogController::CanvasSizeWidth_OnEndEdit()
{
    if (!ready() || !_widthInput)
        return;
    m_session.config.CanvasSizeWidth = DiagramSettingsMath::CanvasSizeFromText(_widthInput->text());
    // Writes the number that was read back into the input, so the field shows what is stored and
    // not what was typed, and moves the slider to it.
    showCanvasSize();
    m_session.Apply();
}

void ConfigDiagramDialogController::CanvasSizeHeight_OnEndEdit()
{
    if (!ready() || !_heightInput)
        return;
    m_session.config.CanvasSizeHeight = DiagramSettingsMath::CanvasSizeFromText(_heightInput->text());
    showCanvasSize();
    m_session.Apply();
}

void ConfigDiagramDialogController::Category_OnValueChanged()
{
    if (!ready() || !_category)
        return;
    m_session.info.Category = relmap::Category(_category->value());
    m_session.Apply();
}

void ConfigDiagramDialogController::CanvasSizeWidth_OnValueChanged()
{
    if (!ready() || !_widthSlider)
        return;
    // The new value goes into the settings and the input at once, so the number follows the
    // slider, while applying it is left to ApplyOnRelease because one drag can report many values.
    m_session.config.CanvasSizeWidth = float(_widthSlider->value());
    showCanvasSize();
    m_session.ApplyOnRelease();
}

void ConfigDiagramDialogController::CanvasSizeHeight_OnValueChanged()
{
    if (!ready() || !_heightSlider)
        return;
    m_session.config.CanvasSizeHeight = float(_heightSlider->value());
    showCanvasSize();
    m_session.ApplyOnRelease();
}

void ConfigDiagramDialogController::ImageResolutionSlider_OnValueChanged()
{
    if (!ready() || !_imageResolutionSlider)
        return;
    // The slider gives a floating-point value and the setting is a whole step, so any fraction is
    // cut off.
    m_session.config.ImageResolution = int(std::trunc(_imageResolutionSlider->value()));
    showImageResolution();
    m_session.ApplyOnRelease();
}

void ConfigDiagramDialogController::Mode_OnValueChanged()
{
    if (!ready() || !_mode)
        return;
    // Only the setting changes here. Family links are removed on closing, so switching away from
    // the family tree and back before that loses none.
    m_session.config.Mode = DiagramMode(_mode->value());
    if (_familyTreePert)
        _familyTreePert->SetActive(m_session.config.Mode == DiagramMode::FamilyTree);
    relayout();
    m_session.Apply();
}

void ConfigDiagramDialogController::LineType_OnValueChanged()
{
    if (!ready() || !_lineType)
        return;
    m_session.config.TreeLineType = LineType(_lineType->value());
    m_session.Apply();
}

void ConfigDiagramDialogController::LineWidth_OnValueChanged()
{
    if (!ready() || !_lineWidth)
        return;
    // The list begins at width 1, so index 0 is stored as 1 and index 9 as 10.
    m_session.config.TreeLineWidth = _lineWidth->value() + 1;
    m_session.Apply();
}

// Works out the choice from the object's name and then sets all three toggles to match. With
// template 2 chosen, using toggle 3 stores 3 and turns toggle 2 off. A name that fits none keeps
// the current choice.
void ConfigDiagramDialogController::IsDefaultTmplate_OnValueChanged(GameObject *o)
{
    if (!ready() || _isBussy || !o)
        return;
    // SetIsOn below can report back into this handler; the flag makes those nested calls return,
    // so one click leads to one Apply.
    _isBussy = true;
    for (int i = 0; i < 3; ++i)
        if (o->name() == QStringLiteral("IsTemplate%1").arg(i + 1))
            m_session.config.DefaultTemplate = i + 1;
    // One choice among three: the chosen toggle turned off comes on again.
    for (int i = 0; i < 3; ++i)
        if (_templates[i])
            _templates[i]->SetIsOn(m_session.config.DefaultTemplate == i + 1);
    _isBussy = false;
    m_session.Apply();
}

void ConfigDiagramDialogController::LineColor_OnClick()
{
    if (!ready())
        return;
    // The callback runs when the picker closes, not here. It holds this, so it relies on the
    // dialog outliving the picker. The picker has no cancel, so closing it applies a colour even
    // when nothing was changed.
    ColorPickerController::Open(*_common, m_session.config.TreeLineColor, [this](const Color &c) {
        m_session.config.TreeLineColor = c;
        if (_lineColor)
            _lineColor->SetColor(c);
        m_session.Apply();
    });
}

void ConfigDiagramDialogController::MenuImageResolutionExplanation_OnClick()
{
    MessageHelper::Show(Localization::Text(QStringLiteral("MessageImageResolutionExplanation")),
                        QStringLiteral("OK"), {});
}

void ConfigDiagramDialogController::MenuDefaultTemplateExplanation_OnClick()
{
    MessageHelper::Show(Localization::Text(QStringLiteral("MessageDefaultTemplateExplanation")),
                        QStringLiteral("OK"), {});
}

// Brings the pictures of persons, relations and groups to the side length of the new resolution.
// Each record is copied, changed and handed to the edits, and records whose picture already fits
// or is missing cause no edit.
void ConfigDiagramDialogController::shrinkPictures()
{
    qInfo().noquote() << QStringLiteral("Change ImageResolution ---> %1 to %2")
                             .arg(_preImageResolution)
                             .arg(m_session.config.ImageResolution);
    const int side = m_session.config.AdjustImageSize();
    DiagramEdits &edits = _common->edits();
    for (PersonController *p : _common->GetPersons())
        if (Person after = p->person(); shrink(after, side))
            edits.ChangeRecord(after);
    for (RelationController *r : _common->GetRelations())
        if (Relation after = r->relation(); shrink(after, side))
            edits.ChangeRecord(after);
    for (GroupController *g : _common->GetGroups())
        if (Group after = g->group(); shrink(after, side))
            edits.ChangeRecord(after);
}

// Clears spouse, father and mother of every person through the edits. It does not look whether a
// link was set, so each person gets a ChangeRecord call.
void ConfigDiagramDialogController::dropFamilyLinks()
{
    for (PersonController *p : _common->GetPersons()) {
        Person after = p->person();
        after.SpouseID.clear();
        after.FatherID.clear();
        after.MotherID.clear();
        _common->edits().ChangeRecord(after);
    }
}

void ConfigDiagramDialogController::Close_OnClick()
{
    if (!m_session.open())
        return;
    // Flushed first, so that a slider change still held back is dealt with before the edits below
    // are added.
    m_session.Flush();
    // Only a lower step touches the pictures: going from 3 to 2 resizes them, while going from 2
    // to 3 leaves them, since enlarging would bring back no detail.
    if (m_session.config.ImageResolution < _preImageResolution)
        shrinkPictures();
    // The code below still uses the session and _common, so it depends on Destroy leaving this
    // object alive until the method has returned.
    if (_camvasTransform)
        _camvasTransform->Destroy();
    // Every close of a correlation diagram, not only a switch: links left by an older version or an
    // import would otherwise be drawn the moment the diagram becomes a family tree.
    if (m_session.config.Mode != DiagramMode::FamilyTree)
        dropFamilyLinks();
    // The edits have redrawn what changed: nodes, lines and the canvas.
    m_session.Commit();
}

} // namespace relmap
