#pragma once

#include "dialogs/PickerEvent.h"
#include "core/Color.h"
#include "engine/Component.h"

#include <functional>

namespace relmap {

class Common;
class Dropdown;
class GameObject;
class Graphic;
class Slider;
class TextInput;

// The colour picker: twelve palettes of swatches, red, green and blue on sliders and in number
// inputs, and a clear button. Closing hands the colour shown to the caller through OnLoadColor; there
// is no cancel. Sits on "ColorPickerCanvas" below the dialog's root (tag "DialogColorPicker").
class ColorPickerController : public Component
{
public:
    static inline const QString kPaletteKey = QStringLiteral("ColorPaletteIndex");

    // Opens the picker through the editor context on colour c, with onLoadColor its only listener.
    static ColorPickerController *Open(Common &common, Color c, PickerEvent<Color>::Handler onLoadColor);
    // The controller of a dialog made by the picker's template.
    static ColorPickerController *Of(GameObject *dialog);

    PickerEvent<Color> OnLoadColor;

    // Called by the opener before the dialog starts.
    void UpdateColor(Color c);

    void Start() override;

    // Handlers bound by the template; each control passes its own object.
    void General_OnValueChanged(GameObject *o);
    void General_OnEndEdit(GameObject *o);
    void General_OnClick(GameObject *o);
    void ColorPalette_OnValueChanged();
    void ClearColor_OnClick();
    void Close_OnClick();

    Color color() const { return _c; }
    Color color255() const { return _c255; }
    // The palette whose colours the swatches show.
    int shownPalette() const { return m_shownPalette; }

    Common *_common = nullptr;
    GameObject *_camvasTransform = nullptr;
    Graphic *_colorImage = nullptr;
    Slider *_redSlider = nullptr, *_greenSlider = nullptr, *_blueSlider = nullptr;
    TextInput *_redInput = nullptr, *_greenInput = nullptr, *_blueInput = nullptr;
    GameObject *_colorTile = nullptr;
    Dropdown *_colorPalette = nullptr;
    Color _c;
    Color _c255;

private:
    void LoadDialog();
    void loadColor(int index);
    void updateColor(bool isTrue);
    float *channelOf(const QString &objectName);

    bool m_started = false;
    int m_shownPalette = -1;
};

} // namespace relmap
