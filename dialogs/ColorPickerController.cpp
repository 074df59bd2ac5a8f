/*
 * Keeps the picked colour in two forms, _c for drawing and _c255 for the 0 to 255 controls, and
 * keeps sliders, inputs and preview in step with it. A slider or input changes one channel of
 * _c255, a swatch or the clear button sets both forms, and updateColor then refreshes the controls
 * and derives _c again. The opener sets the colour before Start, which finds the controls and
 * shows it. The palette choice goes to the stored preferences, and closing reports the preview's
 * colour.
 */
#include "dialogs/ColorPickerController.h"

#include "dialogs/ColorPalettes.h"
#include "dialogs/ColorPickerMath.h"
#include "dialogs/DialogLook.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"
#include "platform/PrefsStore.h"

#include <QDebug>

namespace relmap {

// Returns null if no picker could be found in the opened dialog; the handler is then dropped
// without a call.
ColorPickerController *ColorPickerController::Open(Common &common, Color c,
                                                   PickerEvent<Color>::Handler onLoadColor)
{
    ColorPickerController *picker = Of(common.OpenColorPickerDialog(c));
    if (picker)
        picker->OnLoadColor.Listen(std::move(onLoadColor));
    return picker;
}

ColorPickerController *ColorPickerController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("ColorPickerCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<ColorPickerController>() : nullptr;
}

// Sets the fields only; the controls are not known before Start, which puts the colour on them.
void ColorPickerController::UpdateColor(Color c)
{
    _c = c;
    _c255 = ColorPickerMath::Generate255RGB(c);
}

void ColorPickerController::Start()
{
    _common = Common::Find();
    // The canvas's parent is the dialog's root, the object that closing destroys.
    _camvasTransform = gameObject()->parent();
    _colorImage = DialogLook::ComponentAt<Graphic>(gameObject(), "Image");
    _redSlider = DialogLook::ComponentAt<Slider>(gameObject(), "Red/RedSlider");
    _greenSlider = DialogLook::ComponentAt<Slider>(gameObject(), "Green/GreenSlider");
    _blueSlider = DialogLook::ComponentAt<Slider>(gameObject(), "Blue/BlueSlider");
    _redInput = DialogLook::ComponentAt<TextInput>(gameObject(), "Red/RedInput");
    _greenInput = DialogLook::ComponentAt<TextInput>(gameObject(), "Green/GreenInput");
    _blueInput = DialogLook::ComponentAt<TextInput>(gameObject(), "Blue/BlueInput");
    _colorTile = gameObject()->Find(QStringLiteral("ColorTile"));
    _colorPalette = DialogLook::ComponentAt<Dropdown>(gameObject(), "ColorPalette");
    // Has to be set before LoadDialog: until then the dropdown's handler does nothing, and
    // LoadDialog leaves it to that handler to load the stored palette's swatches.
    m_started = true;
    // Gives the swatches colours even if no stored palette gets applied.
    loadColor(0);
    LoadDialog();
}

void ColorPickerController::LoadDialog()
{
    _c255 = ColorPickerMath::Generate255RGB(_c);
    updateColor(true);
    PrefsStore *prefs = PrefsStore::Instance();
    const int stored = prefs ? prefs->GetInt(kPaletteKey, 0) : 0;
    // A stored index no palette has leaves the swatches and the choice as they are.
    if (_colorPalette && stored >= 0 && stored < ColorPalettes::kCount)
        _colorPalette->SetValue(stored);
}

void ColorPickerController::loadColor(int index)
{
    if (index < 0 || index >= ColorPalettes::kCount || !_colorTile)
        return;
    // Child i shows entry i, so the tile's children must stay in palette order. Stopping at the
    // smaller count allows for a tile with fewer children.
    for (int i = 0; i < ColorPalettes::kSwatches && i < _colorTile->childCount(); ++i)
        if (auto *image = _colorTile->child(i)->GetComponent<Graphic>())
            image->SetColor(ColorPalettes::Swatch(index, i));
    m_shownPalette = index;
}

// isTrue decides the preview's alpha, which is also what the caller receives on closing. True
// keeps the alpha of _c, so a clear colour is shown as clear. False forces it opaque: after
// clearing, moving red to 255 gives (1, 0, 0, 1).
void ColorPickerController::updateColor(bool isTrue)
{
    const std::pair<Slider *, TextInput *> channels[] = {
        {_redSlider, _redInput}, {_greenSlider, _greenInput}, {_blueSlider, _blueInput}};
    const float values[] = {_c255.r, _c255.g, _c255.b};
    for (int i = 0; i < 3; ++i) {
        // Set without notifying, or each refresh would come back through the handlers that asked
        // for it.
        if (channels[i].first)
            channels[i].first->SetValueWithoutNotify(values[i]);
        if (channels[i].second)
            channels[i].second->SetTextWithoutNotify(QString::number(int(values[i])));
    }
    _c = ColorPickerMath::From255(_c255);
    if (!_colorImage)
        return;
    _colorImage->SetColor({_c.r, _c.g, _c.b, 1.0f});
    if (isTrue)
        _colorImage->SetColor(_c);
}

// Matches by prefix, so "RedSlider" and "RedInput" lead to the same channel. The pointer goes into
// _c255, and callers write the new value through it; other names give null.
float *ColorPickerController::channelOf(const QString &objectName)
{
    if (objectName.startsWith(QLatin1String("Red")))
        return &_c255.r;
    if (objectName.startsWith(QLatin1String("Green")))
        return &_c255.g;
    if (objectName.startsWith(QLatin1String("Blue")))
        return &_c255.b;
    return nullptr;
}

void ColorPickerController::General_OnValueChanged(GameObject *o)
{
    Slider *slider = o ? o->GetComponent<Slider>() : nullptr;
    float *channel = o ? channelOf(o->name()) : nullptr;
    if (!slider || !channel)
        return;
    *channel = float(ColorPickerMath::ChannelFromSlider(slider->value()));
    updateColor(false);
}

void ColorPickerController::General_OnEndEdit(GameObject *o)
{
    TextInput *input = o ? o->GetComponent<TextInput>() : nullptr;
    float *channel = o ? channelOf(o->name()) : nullptr;
    if (!input || !channel)
        return;
    *channel = float(ColorPickerMath::ChannelFromText(input->text()));
    // Also writes the accepted number back, so the input shows the value in use and not the text
    // typed.
    updateColor(false);
}

void ColorPickerController::General_OnClick(GameObject *o)
{
    auto *image = o ? o->GetComponent<Graphic>() : nullptr;
    if (!image)
        return;
    // The colour is read from the swatch itself, so no palette or entry index is needed.
    _c = image->color();
    _c255 = ColorPickerMath::Generate255RGB(_c);
    updateColor(false);
}

void ColorPickerController::ColorPalette_OnValueChanged()
{
    if (!m_started || !_colorPalette)
        return;
    const int index = _colorPalette->value();
    loadColor(index);
    PrefsStore *prefs = PrefsStore::Instance();
    // Without a preferences store the swatches have still changed; the choice is just not
    // remembered.
    if (!prefs)
        return;
    // Stored at once: the next picker, also after a restart, opens on this palette.
    if (!prefs->SetInt(kPaletteKey, index) || !prefs->Save())
        qWarning().noquote() << "The palette choice could not be stored:" << prefs->lastError();
}

void ColorPickerController::ClearColor_OnClick()
{
    _c = Color::clear();
    _c255 = Color::clear();
    // With false, the cleared colour would turn into opaque black.
    updateColor(true);
}

void ColorPickerController::Close_OnClick()
{
    // A further click after the root was destroyed is ignored, so the listener is not called
    // again.
    if (!_camvasTransform || _camvasTransform->isDestroyed())
        return;
    // Takes the preview's colour before _c, because updateColor may have made the preview opaque.
    // The listener runs while the dialog is still there.
    OnLoadColor.Invoke(_colorImage ? _colorImage->color() : _c);
    _camvasTransform->Destroy();
}

} // namespace relmap
