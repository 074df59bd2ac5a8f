/*
 * Loads the chooser's pictures a few at a time and reports the one clicked. Start gathers the
 * tagged buttons into one queue, Update works through it within a time budget, and the three click
 * handlers end in answer. The queue and m_next together are the loading state, so they are reset
 * together. Buttons may be clicked while loading goes on; one without its picture yet does
 * nothing.
 */
#include "dialogs/BackgroundOtherDialogController.h"

#include "dialogs/BuiltInBackgrounds.h"
#include "dialogs/DialogLook.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

#include <QDebug>
#include <QElapsedTimer>

namespace relmap {

namespace {

Image *imageOf(GameObject *button)
{
    return DialogLook::ComponentAt<Image>(button, "Image");
}

// The tag picks the naming rule, and a button without the pattern tag counts as a sheet.
QString resourceOf(const GameObject *button)
{
    return button->CompareTag(BackgroundOtherDialogController::kParticleTag)
               ? BuiltInBackgrounds::ParticleResourceOfButton(button->name())
               : BuiltInBackgrounds::SheetResourceOfButton(button->name());
}

} // namespace

BackgroundOtherDialogController *BackgroundOtherDialogController::Of(GameObject *dialog)
{
    GameObject *canvas = dialog ? dialog->Find(QStringLiteral("BackgroundOtherCanvas")) : nullptr;
    return canvas ? canvas->GetComponent<BackgroundOtherDialogController>() : nullptr;
}

TexturePtr BackgroundOtherDialogController::TextureOf(GameObject *button)
{
    Image *image = imageOf(button);
    return image ? image->texture() : nullptr;
}

void BackgroundOtherDialogController::Start()
{
    _loading = gameObject()->Find(QStringLiteral("Loading"));
    if (_loading)
        _loading->SetActive(true);
    _imageSheets.clear();
    _imageParticles.clear();
    DialogLook::CollectTagged(gameObject(), kSheetTag, _imageSheets);
    DialogLook::CollectTagged(gameObject(), kParticleTag, _imageParticles);
    // Sheets go first, so the pictures appear from the top of the card down.
    m_queue = _imageSheets;
    m_queue.insert(m_queue.end(), _imageParticles.begin(), _imageParticles.end());
    m_next = 0;
}

void BackgroundOtherDialogController::Update()
{
    if (!isLoading())
        return;
    // Decoding every picture at once would stall the screen: a budget of real time each frame keeps
    // the busy indicator drawing. A picture always starts when the frame's budget is left.
    QElapsedTimer spent;
    spent.start();
    ++m_loadFrames;
    // Loading before looking at the clock gives each loading frame at least one picture, even if
    // its decoding alone exceeds the budget. At 4 ms a picture, loads start at 0, 4 and 8 ms and
    // the frame ends at 12. m_next moves on before the load, so a picture that fails is not tried
    // again.
    do
        loadOne(m_queue[m_next++]);
    while (isLoading() && spent.nsecsElapsed() < qint64(kLoadBudgetSeconds * 1e9));
    if (!isLoading() && _loading)
        _loading->SetActive(false);
}

void BackgroundOtherDialogController::loadOne(GameObject *button)
{
    Image *image = imageOf(button);
    if (!image)
        return;
    QString error;
    TexturePtr texture = BuiltInBackgrounds::Load(resourceOf(button), &error);
    // A failed picture costs only its own button, which stays clear and is disabled; the queue
    // goes on.
    if (!texture) {
        qWarning().noquote() << "Background" << button->name() << "is not shown:" << error;
        if (auto *b = button->GetComponent<Button>())
            b->SetInteractable(false);
        return;
    }
    image->SetTexture(texture);
    // The template made the image clear, so the texture would stay invisible without this.
    image->SetColor(Color::white());
}

void BackgroundOtherDialogController::Image_OnClick(GameObject *o)
{
    const TexturePtr shown = TextureOf(o);
    if (!shown)
        return;
    answer({shown, resourceOf(o)});
}

void BackgroundOtherDialogController::Nothing_OnClick()
{
    answer({});
}

// Gives the same empty answer as Nothing_OnClick, so a listener cannot tell the two apart.
void BackgroundOtherDialogController::Close_OnClick()
{
    answer({});
}

void BackgroundOtherDialogController::answer(BuiltInPicture picture)
{
    if (m_answered)
        return;
    // Set before anything else happens, so a second click or a call from within the listener is
    // ignored. OnLoadImage is a member and is invoked after Destroy, so this order relies on the
    // component outliving that call.
    m_answered = true;
    if (GameObject *root = GameObject::FindWithTag(EditorTags::DialogBackgroundOther))
        root->Destroy();
    OnLoadImage.Invoke(picture);
}

void BackgroundOtherDialogController::OnDestroy()
{
    // The buttons' pictures go with them; the background keeps a copy of its own.
    _imageSheets.clear();
    _imageParticles.clear();
    // With an empty queue and m_next at 0, isLoading is false and Update has nothing to do.
    m_queue.clear();
    m_next = 0;
}

} // namespace relmap
