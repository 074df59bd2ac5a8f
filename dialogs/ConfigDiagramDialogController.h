#pragma once

#include "dialogs/SettingsSession.h"
#include "engine/Component.h"
#include "model/Config.h"

#include <array>

namespace relmap {

class BackgroundController;
class Common;
class Dropdown;
class GameObject;
class Slider;
class Text;
class TextInput;
class Toggle;
class VectorShape;

// The diagram settings dialog: title, description, link, category, canvas size, picture size, mode,
// the family-tree lines and the default template, in a scroll view below the root tagged
// "DialogConfigDiagram". Every change goes into the diagram at once through the edits (a slider's
// when the finger lets go). Closing shrinks the node pictures when the picture size was lowered and
// drops the family links of a correlation diagram; from open to close it is one undo step.
class ConfigDiagramDialogController : public Component
{
public:
    static ConfigDiagramDialogController *Of(GameObject *dialog);

    void Start() override;
    void Update() override;

    void Title_OnEndEdit();
    void Detail_OnEndEdit();
    void Link_OnEndEdit();
    // Flags a link that the list could not open (not http or https) while it is typed.
    void Link_OnValueChanged();
    void CanvasSizeWidth_OnEndEdit();
    void CanvasSizeHeight_OnEndEdit();
    void Category_OnValueChanged();
    void CanvasSizeWidth_OnValueChanged();
    void CanvasSizeHeight_OnValueChanged();
    void ImageResolutionSlider_OnValueChanged();
    void Mode_OnValueChanged();
    void LineType_OnValueChanged();
    void LineWidth_OnValueChanged();
    void IsDefaultTmplate_OnValueChanged(GameObject *o);
    void LineColor_OnClick();
    void MenuImageResolutionExplanation_OnClick();
    void MenuDefaultTemplateExplanation_OnClick();
    void Close_OnClick();

    // The settings as the dialog has them (already in the diagram, or about to be with a slider's).
    const Config &config() const { return m_session.config; }
    const DiagramEntryInfo &entryInfo() const { return m_session.info; }

    Common *_common = nullptr;
    BackgroundController *_background = nullptr;
    GameObject *_camvasTransform = nullptr;
    GameObject *_camvasContent = nullptr;
    int _preImageResolution = 0;
    bool _isBussy = false;

    TextInput *_title = nullptr, *_detail = nullptr, *_link = nullptr;
    GameObject *_linkWarning = nullptr;
    Dropdown *_category = nullptr;
    TextInput *_widthInput = nullptr, *_heightInput = nullptr;
    Slider *_widthSlider = nullptr, *_heightSlider = nullptr;
    Slider *_imageResolutionSlider = nullptr;
    Text *_imageResolutionValue = nullptr;
    Dropdown *_mode = nullptr;
    GameObject *_familyTreePert = nullptr;
    VectorShape *_lineColor = nullptr;
    Dropdown *_lineType = nullptr, *_lineWidth = nullptr;
    std::array<Toggle *, 3> _templates{};

private:
    bool ready() const { return _common && !m_loading && m_session.open(); }
    void showCanvasSize();
    void showImageResolution();
    void showTemplates();
    // Stacks the visible panels of the scroll content top to bottom.
    void relayout();
    void shrinkPictures();
    void dropFamilyLinks();

    SettingsSession m_session;
    bool m_loading = true;
};

} // namespace relmap
