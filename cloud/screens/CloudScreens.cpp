/*
 * Connects the session, the account panel and the list screen through static hooks, so that none
 * of them has to create the others.
 */
#include "cloud/screens/CloudScreens.h"

#include "cloud/CloudSession.h"
#include "cloud/screens/UserCanvasController.h"
#include "list/ListGameController.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

namespace relmap {

void CloudScreens::Install(bool headless)
{
    CloudSession::Install(headless);
    AccountPanel::Build = &UserCanvasController::Build;
    CloudSession::onSessionLost = [] {
        MessageHelper::Show(Localization::Text(QStringLiteral("MessageSessionEnded")), QStringLiteral("OK"), {});
        // The list controller may not exist when the session ends; the notice is shown either way.
        if (auto *list = ListGameController::Instance())
            list->UpdateMenuUser();
    };
}

} // namespace relmap
