#pragma once

#include "engine/Component.h"

#include <QString>

#include <vector>

namespace relmap {

class Button;
class GameObject;
class Image;
class Text;

// The help dialog: a few pages that teach the editor, turned with next and back. Opening it makes
// the next tap on the empty canvas show the menus (rather than toggle them), so the menus the pages
// talk about are there once it closes. Sits on the dialog's root, tagged "DialogHelp".
class HelpDiagramController : public Component
{
public:
    struct Page
    {
        const char *titleKey;
        const char *bodyKey;
        const char *icon; // a built-in icon's suffix
    };
    static const std::vector<Page> &Pages();

    void Start() override;

    void Next_OnClick();
    void Prev_OnClick();
    void Close_OnClick();
    void ShowPage(int page);
    int page() const { return m_page; }

    Text *_title = nullptr;
    Text *_body = nullptr;
    Image *_picture = nullptr;
    Button *_prev = nullptr;
    Button *_next = nullptr;
    std::vector<GameObject *> _dots;

private:
    int m_page = 0;
};

} // namespace relmap
