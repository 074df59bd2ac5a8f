#pragma once

#include "core/Texture2D.h"
#include "dialogs/PickerEvent.h"
#include "engine/Component.h"

#include <QString>

#include <vector>

namespace relmap {

class GameObject;

// What the built-in picture chooser hands back: the picture a button showed and its resource name
// (a name with "Particle" is a repeating pattern), or no picture.
struct BuiltInPicture
{
    TexturePtr texture;
    QString name;
};

// The chooser of built-in backgrounds, on "BackgroundOtherCanvas" below the root tagged
// "DialogBackgroundOther". Its pictures load over several frames, 10 ms of real time a frame, with the
// busy indicator up. Choosing a picture, "nothing" or close answers OnLoadImage once and closes.
class BackgroundOtherDialogController : public Component
{
public:
    static inline const QString kSheetTag = QStringLiteral("BackgroundImageSheet");
    static inline const QString kParticleTag = QStringLiteral("BackgroundImageParticle");
    static constexpr double kLoadBudgetSeconds = 0.01;

    static BackgroundOtherDialogController *Of(GameObject *dialog);
    // The picture a chooser button shows; none until loaded.
    static TexturePtr TextureOf(GameObject *button);

    PickerEvent<BuiltInPicture> OnLoadImage;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Image_OnClick(GameObject *o);
    void Nothing_OnClick();
    void Close_OnClick();

    bool isLoading() const { return m_next < m_queue.size(); }
    // Frames the loading took so far (each within the budget, apart from one picture's overrun).
    int loadFrames() const { return m_loadFrames; }

    std::vector<GameObject *> _imageSheets;
    std::vector<GameObject *> _imageParticles;
    GameObject *_loading = nullptr;

private:
    void loadOne(GameObject *button);
    void answer(BuiltInPicture picture);

    std::vector<GameObject *> m_queue;
    size_t m_next = 0;
    int m_loadFrames = 0;
    bool m_answered = false;
};

} // namespace relmap
