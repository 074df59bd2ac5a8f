#pragma once

#include "dialogs/BackgroundOtherDialogController.h"
#include "dialogs/PicturePicker.h"
#include "dialogs/SettingsSession.h"
#include "engine/Component.h"
#include "model/Config.h"

#include <functional>

namespace relmap {

class BackgroundController;
class Common;
class GameObject;
class Image;
class Slider;
class TextInput;
class Toggle;
class VectorShape;

// The background dialog: colour, picture (built-in, cleared, rotated, cut to the canvas), opacity,
// repeat and margin print of the open diagram, on "BackgroundCanvas" below the root tagged
// "DialogBackground". Every change goes into the diagram at once through the edits (a slider's when
// the finger lets go); from open to close it is one undo step.
class BackgroundDialogController : public Component
{
public:
    static BackgroundDialogController *Of(GameObject *dialog);

    // Made by the template: the built-in picture chooser, and the picture shown while there is none.
    std::function<GameObject *()> chooserTemplate;
    TexturePtr defaultPictureImage;

    void Start() override;
    void Update() override;

    void Alpha_OnEndEdit();
    void Alpha_OnValueChanged();
    void IsRepeat_OnValueChanged();
    void IsMarginPrint_OnValueChanged();
    void BackColor_OnClick();
    // A photo picked, turned upright and cropped (from square to twice as tall as wide).
    void Image_OnClick();
    // A picture dropped on the background or its Photo button, or pasted onto it, read as a picked one.
    void Image_OnPicture(const PicturePicker::Source &source);
    // The cut-out the cropper delivers: 1024 on its longer side becomes the background.
    void Image_OnCropped(const TexturePtr &cropped);
    void Image_Clear();
    void ImageRotate_OnClick();
    void OtherImage_OnClick();
    void AdjustCanvasSize_OnClick();
    void MenuMarginPrintExplanation_OnClick();
    void Close_OnClick();

    // The chooser's answer.
    void OnOtherImage(const BuiltInPicture &picture);

    // The settings as the dialog has them (already in the diagram, or about to be with a slider's).
    const Config &config() const { return m_session.config; }

    Common *_common = nullptr;
    BackgroundController *_background = nullptr;
    GameObject *_camvasTransform = nullptr;
    VectorShape *_backColor = nullptr;
    Image *_imageButton = nullptr;
    Slider *_alphaSlider = nullptr;
    TextInput *_alphaInput = nullptr;
    Toggle *_repeatToggle = nullptr;
    Toggle *_marginPrintToggle = nullptr;

private:
    void showPicture();
    void showAlpha();

    SettingsSession m_session;
    bool m_loading = true;
};

} // namespace relmap
