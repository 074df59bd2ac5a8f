#pragma once

#include "engine/Component.h"

#include <memory>

namespace relmap {

class GameObject;
class TextInput;
class UserCanvasController;

// The dialog that creates an account or edits the signed-in one, over the list screen. Editing
// sends each change (name, e-mail, password) as its own request; the first that goes through
// closes the dialog and the panel, and the answers after it only end the busy state and tell
// their failures.
class UserGenerateDialogController : public Component
{
public:
    // Creates an account (true) or edits the signed-in one (false).
    const bool _isNew;

    UserGenerateDialogController(UserCanvasController *panel, bool isNew);
    ~UserGenerateDialogController() override;

    // Makes the dialog (the object tagged "DialogGenerateUser") over the screen.
    static UserGenerateDialogController *Create(UserCanvasController *panel, bool isNew);

    GameObject *_camvasTransform = nullptr;
    TextInput *_userId = nullptr;
    TextInput *_userName = nullptr;
    TextInput *_password = nullptr;
    TextInput *_confirmPassword = nullptr;
    GameObject *_buttonGenerate = nullptr;

    void GenarateUser_OnClick();
    void Close_OnClick();

    void OnDestroy() override;

private:
    void updateLoading(bool isLoad);
    void generate(const QString &email, const QString &name, const QString &password);
    // Asks for the current password first when the sign-in is too old to change address or password.
    void edit(const QString &email, const QString &name, const QString &password);
    // Each change as its own request.
    void send(const QString &email, const QString &name, const QString &password);
    // One request of the edit has ended.
    void edited(bool ok);

    UserCanvasController *m_panel;
    int m_pending = 0;
    std::shared_ptr<bool> m_alive;
};

} // namespace relmap
