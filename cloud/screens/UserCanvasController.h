#pragma once

#include "cloud/screens/UserController.h"
#include "engine/Component.h"
#include "list/AccountPanel.h"

#include <memory>

namespace relmap {

class GameObject;
class ListGameController;
class TextInput;

// The account panel in the list screen's header: the sign-in form when signed out, the account and
// its buttons when signed in, over a guard that closes it on a tap outside. Its answers may come
// after the screen is gone; they then do nothing.
class UserCanvasController : public Component, public AccountPanel
{
public:
    // Extra touch height below the panel that still counts as inside (canvas units).
    static constexpr qreal kTouchMargin = 300;
    static constexpr double kFadeSeconds = 0.2;

    explicit UserCanvasController(ListGameController *list);
    ~UserCanvasController() override;

    // Builds the panel under the header layer; the list screen's panel builder.
    static AccountPanel *Build(GameObject *headerCanvas, ListGameController *list);
    // Sizes the panel's touch box: its width, its height plus kTouchMargin below.
    static void UpdateTouchArea(GameObject *panel);

    GameObject *_guard = nullptr;
    GameObject *_loginBackground = nullptr;
    GameObject *_notLoginBackground = nullptr;
    GameObject *_loginedUserId = nullptr;
    GameObject *_loginedUserName = nullptr;
    TextInput *_userId = nullptr;
    TextInput *_password = nullptr;

    void OpenMenuUser(int forceOpen) override;

    void Login_OnClick();
    void Logout_OnClick();
    void GenarateUser_OnClick();
    void EditUser_OnClick();
    void ForgetPassword_OnClick();
    void DeleteUser_OnClick();
    void OpenGenerateUserDialog(bool isNew);
    // Asks for the signed-in user's password (the note says why) and signs in again with it; then
    // runs only when that went through (its failure has its box).
    void RenewSignIn(const char *noteKey, std::function<void()> then);

    UserController &user() { return *m_user; }
    ListGameController *list() const { return m_list; }

    void OnDestroy() override;

private:
    void setLoading(bool shown);
    void confirmDeleteMore();
    void askDeleteData();
    // Asks for the password first when the sign-in is too old for the service to delete the account.
    void deleteUser(bool withData);
    // The data (when asked), then the account.
    void deleteNow(bool withData);

    ListGameController *m_list;
    std::shared_ptr<UserController> m_user;
    std::shared_ptr<bool> m_alive;
};

} // namespace relmap
