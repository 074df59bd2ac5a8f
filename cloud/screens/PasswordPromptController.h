#pragma once

#include "engine/Component.h"

#include <QString>

#include <functional>

namespace relmap {

class GameObject;
class TextInput;

// Asks the signed-in user for their password before a change the service accepts only after a
// recent sign-in (deleting the account). "OK" hands the password on and closes the dialog; "Close"
// only closes it. The object is tagged "DialogConfirmPassword".
class PasswordPromptController : public Component
{
public:
    using Confirmed = std::function<void(const QString &password)>;

    explicit PasswordPromptController(Confirmed confirmed) : m_confirmed(std::move(confirmed)) {}

    // Over the header's layer of the list screen; none without one.
    static PasswordPromptController *Create(const QString &note, Confirmed confirmed);

    TextInput *_password = nullptr;
    // Tells the user what is missing (a message key).
    std::function<void(const QString &key)> notice;

    void Confirm_OnClick();
    void Close_OnClick();

private:
    Confirmed m_confirmed;
};

} // namespace relmap
