/*
 * Puts up a dialog that asks for a password and hands the trimmed text to a callback once. Create
 * replaces a prompt that is still up, builds the card under the object tagged "HeaderMenu" and
 * wires its buttons to the new component. Confirm_OnClick reports an empty field through notice
 * and stays open, or closes the dialog and then runs the callback.
 */
#include "cloud/screens/PasswordPromptController.h"

#include "cloud/screens/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "list/ListLook.h"

namespace relmap {

using namespace ListLook;
using AccountLook::Text;

namespace {
const QString kTag = QStringLiteral("DialogConfirmPassword");
} // namespace

PasswordPromptController *PasswordPromptController::Create(const QString &note, Confirmed confirmed)
{
    // An older prompt goes without running its callback, so whatever opened it gets no answer.
    if (GameObject *old = GameObject::FindWithTag(kTag))
        old->Destroy();
    GameObject *layer = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    if (!layer)
        return nullptr;
    const QSizeF screen = layer->size();
    GameObject *root = GameObject::Create(kTag, layer);
    root->SetTag(kTag);
    root->SetRect(screen);
    root->SetAnchor(QPointF(0.5, 0.5));
    auto *prompt = root->AddComponent<PasswordPromptController>(std::move(confirmed));

    BoxLook dim;
    dim.fill = QColor(10, 20, 35, 150);
    // The guard stands on the bottom edge and is 300 shorter than the screen: at a height of 1920
    // it covers 1620 and leaves the top 300 free. Its handler is empty, so a tap beside the card
    // does not close the dialog.
    Box(QStringLiteral("Guard"), root, {screen.width(), screen.height() - 300}, {0.5, 0}, {0.5, 0}, {0, 0}, dim, [] {});
    const QPointF top{0.5, 1}, bottom{0.5, 0};
    GameObject *card = Box(QStringLiteral("Dialog"), root, {960, 760}, top, top, {0, -360}, AccountLook::Card(), [] {});
    Box(QStringLiteral("Title"), card, {860, 90}, top, top, {0, -50}, AccountLook::Title(Text("TitleConfirmPassword")));
    Box(QStringLiteral("Note"), card, {860, 150}, top, top, {0, -160}, AccountLook::Note(note));
    prompt->_password = AccountLook::Field(QStringLiteral("Password"), card, -330, Text("Password"), true, false);
    Box(QStringLiteral("Confirm"), card, {860, 110}, bottom, bottom, {0, 170},
        AccountLook::Button(kDanger, Qt::white, QStringLiteral("OK")), [prompt] { prompt->Confirm_OnClick(); });
    Box(QStringLiteral("CloseButton"), card, {860, 100}, bottom, bottom, {0, 50}, AccountLook::Quiet(Text("Close")),
        [prompt] { prompt->Close_OnClick(); });
    return prompt;
}

void PasswordPromptController::Confirm_OnClick()
{
    const QString password = _password ? _password->text().trimmed() : QString();
    if (password.isEmpty()) {
        if (notice)
            notice(QStringLiteral("MessageNotPassword"));
        return;
    }
    // The callback is moved out before the object that holds it is destroyed, and it runs last,
    // with the prompt already closed.
    Confirmed confirmed = std::move(m_confirmed);
    Close_OnClick();
    if (confirmed)
        confirmed(password);
}

void PasswordPromptController::Close_OnClick()
{
    gameObject()->Destroy();
}

} // namespace relmap
