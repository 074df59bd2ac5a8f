#pragma once

#include "dialogs/PickerEvent.h"
#include "engine/Component.h"
#include "core/Texture2D.h"

#include <vector>

namespace relmap {

class Common;
class GameObject;

// The icon picker: a grid of the built-in icons. Choosing one hands an independent copy of its
// picture to the caller through OnLoadIcon and closes; the close button closes without a choice.
// Sits on "IconPickerCanvas" below the dialog's root (tag "DialogIconPicker").
class IconPickerController : public Component
{
public:
    static inline const QString kButtonTag = QStringLiteral("IconPickerButton");
    // Real time spent decoding icons in one frame, so the busy indicator keeps drawing.
    static constexpr double kLoadBudgetSeconds = 0.008;

    // Opens the picker through the editor context, with onLoadIcon its only listener.
    static IconPickerController *Open(Common &common, PickerEvent<TexturePtr>::Handler onLoadIcon);
    static IconPickerController *Of(GameObject *dialog);

    PickerEvent<TexturePtr> OnLoadIcon;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void General_OnClick(GameObject *o);
    void Close_OnClick();

    bool isLoading() const { return m_next < _imageIcons.size(); }
    // The picture an icon button shows; none until loaded.
    static TexturePtr TextureOf(GameObject *button);

    Common *_common = nullptr;
    GameObject *_camvasTransform = nullptr;
    std::vector<GameObject *> _imageIcons;
    GameObject *_loading = nullptr;

private:
    void loadOne(GameObject *button);
    void close();

    size_t m_next = 0;
};

} // namespace relmap
