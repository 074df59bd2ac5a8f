/*
 * Shows the help text one page at a time. The page number is the only state that changes: ShowPage
 * limits it to the valid range and redraws title, text, picture, buttons and dots from it, while
 * next and back just ask for the neighbouring page. The widget pointers are filled in from outside
 * by HelpDialog::Make and must be set before Start shows the first page; a null one is skipped.
 */
#include "dialogs/HelpDiagramController.h"

#include "dialogs/BuiltInIcons.h"
#include "editor/ClickControler.h"
#include "editor/EditorTags.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

#include <algorithm>

namespace relmap {

// The list is built on the first call and shared from then on. The number of pages is taken from
// it here and in HelpDialog, so an added entry gets its dot and its turn without further changes.
const std::vector<HelpDiagramController::Page> &HelpDiagramController::Pages()
{
    static const std::vector<Page> pages{
        {"HelpTitle1", "HelpBody1", "HoldingHands"}, {"HelpTitle2", "HelpBody2", "Person"},
        {"HelpTitle3", "HelpBody3", "Globe"},        {"HelpTitle4", "HelpBody4", "Smiling"},
        {"HelpTitle5", "HelpBody5", "TwoHearts"},    {"HelpTitle6", "HelpBody6", "Gift"},
    };
    return pages;
}

void HelpDiagramController::Start()
{
    ClickControler::_forceDisplayMenu = true;
    ShowPage(0);
}

void HelpDiagramController::ShowPage(int page)
{
    const int count = int(Pages().size());
    // With six pages, 6 becomes 5 and -1 becomes 0, so turning past either end stays on the same
    // page. The list must not be empty, or the upper limit would fall below the lower one.
    m_page = std::clamp(page, 0, count - 1);
    const Page &p = Pages()[size_t(m_page)];
    if (_title)
        _title->SetText(Localization::Text(QString::fromLatin1(p.titleKey)));
    if (_body)
        _body->SetText(Localization::Text(QString::fromLatin1(p.bodyKey)));
    if (_picture)
        _picture->SetTexture(BuiltInIcons::Load(BuiltInIcons::ResourceName(QString::fromLatin1(p.icon))));
    // No way back on the first page and none on after the last.
    if (_prev)
        _prev->gameObject()->SetActive(m_page > 0);
    if (_next)
        _next->gameObject()->SetActive(m_page < count - 1);
    // Dot i stands for page i, so the dots must be stored in page order.
    for (int i = 0; i < int(_dots.size()); ++i)
        if (auto *dot = _dots[size_t(i)]->GetComponent<VectorShape>())
            dot->SetColor(i == m_page ? UiTheme::accent() : UiTheme::border());
}

void HelpDiagramController::Next_OnClick()
{
    ShowPage(m_page + 1);
}

void HelpDiagramController::Prev_OnClick()
{
    ShowPage(m_page - 1);
}

void HelpDiagramController::Close_OnClick()
{
    // The dialog is found by its tag; if none is open, nothing happens.
    if (GameObject *dialog = GameObject::FindWithTag(EditorTags::DialogHelp))
        dialog->Destroy();
}

} // namespace relmap
