/*
 * Polls for a press each frame and, unless a control under the pointer takes it, turns it into a
 * world point and looks up the colliders there. One object is chosen from the hits and its tag
 * decides the outcome: a node becomes the selection, the background toggles the menus, and other
 * tags end the tap without effect. Start has to run first, since it finds the shared helper and
 * the menus that the later steps use.
 */
#include "editor/ClickControler.h"

#include "editor/CanvasFader.h"
#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "editor/NodeController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Physics2D.h"

#include <QSet>

namespace relmap {

namespace {

// Background is left out on purpose of the lookup: it is reached only as the fallback in
// TouchedObject, when no hit carries one of these tags.
const QSet<QString> &tappable()
{
    static const QSet<QString> tags{EditorTags::Group,
                                    EditorTags::HeaderMenu,
                                    EditorTags::DialogEditGroup,
                                    EditorTags::DialogEditRelation,
                                    EditorTags::Relation,
                                    EditorTags::DialogEditPerson,
                                    EditorTags::Person,
                                    EditorTags::MainMenu,
                                    EditorTags::DialogBackground,
                                    EditorTags::DialogColorPicker,
                                    EditorTags::DialogConfigDiagram,
                                    EditorTags::DialogHelp};
    return tags;
}

} // namespace

// With hits Background, Person the person wins although it comes second. With two untagged hits
// the later one is returned, and an empty list gives null.
GameObject *ClickControler::TouchedObject(const std::vector<BoxCollider2D *> &hits)
{
    GameObject *other = nullptr;
    for (BoxCollider2D *hit : hits) {
        GameObject *o = hit->gameObject();
        if (tappable().contains(o->tag()))
            return o;
        other = o;
    }
    return other;
}

void ClickControler::Start()
{
    _common = Common::Find();
    _header = GameObject::FindWithTag(EditorTags::HeaderMenu);
    _mainmMenu = GameObject::FindWithTag(EditorTags::MainMenu);
    _mainmBackground = _header ? _header->Find(QStringLiteral("MenuBackground")) : nullptr;
    DelayMethod(1, [this] { makeMenuStrips(); });
}

void ClickControler::makeMenuStrips()
{
    // Only the strip along the canvas side of each menu catches taps; the rest shows the canvas.
    auto strip = [](GameObject *menu, qreal direction) {
        if (!menu)
            return;
        auto *box = menu->GetComponent<BoxCollider2D>();
        if (!box)
            return;
        const qreal h = menu->size().height();
        const QPointF centre = menu->rect().center();
        // For a menu 300 high centred on y 0, direction +1 gives an offset of (300 - 100) * 0.5 =
        // 100, so the strip covers y 50 to 150; direction -1 covers -150 to -50.
        box->SetSize({menu->size().width(), kMenuStrip});
        box->SetOffset({centre.x(), centre.y() + direction * (h - kMenuStrip) * 0.5});
    };
    strip(_mainmMenu, +1);
    strip(_header, -1);
}

void ClickControler::Update()
{
    if (!Input::GetMouseButtonDown(0))
        return;
    // A control of the menus or a message box under the finger takes the tap itself.
    if (!engine().pointer().RaycastAll(Input::mousePosition()).empty())
        return;
    TapAt(Camera::main().ScreenToWorldPoint(Input::mousePosition()));
}

void ClickControler::TapAt(QPointF worldPoint)
{
    GameObject *touched = TouchedObject(Physics2D::OverlapPointAll(worldPoint));
    if (!touched || !_common)
        return;
    const QString &tag = touched->tag();
    if (tag == EditorTags::Background) {
        toggleMenus();
        return;
    }
    if (tag == EditorTags::Person || tag == EditorTags::Relation || tag == EditorTags::Group) {
        // Clearing first keeps the selection to a single node.
        _common->ClearAllObjectsSelect();
        if (auto *node = touched->GetComponent<NodeController>())
            node->isSelected = true;
        _common->BringToFront(touched);
    }
}

void ClickControler::toggleMenus()
{
    _common->ClearAllObjectsSelect();
    if (!_mainmMenu || !_header)
        return;
    // The main menu alone decides the direction and the header follows it. A menu stays active
    // until its fade-out ends, so a tap in mid-fade counts it as shown and starts a fade-out.
    bool show = !_mainmMenu->activeSelf();
    if (_forceDisplayMenu) {
        _forceDisplayMenu = false;
        show = true;
    }
    _mainmMenu->SetActive(true);
    _header->SetActive(true);
    // Stays set until the header's fade ends. If another toggle replaces that fade, its callback
    // is dropped, and the new fade's callback clears the flag instead.
    GameController::_movingObject = true;
    GameObject *menu = _mainmMenu, *header = _header, *backdrop = _mainmBackground;
    CanvasFader::Begin(menu, !show, kFadeSeconds, true, [menu, show] { menu->SetActive(show); });
    CanvasFader::Begin(header, !show, kFadeSeconds, true, [header, backdrop, show] {
        header->SetActive(show);
        if (!show && backdrop)
            backdrop->SetActive(false);
        GameController::_movingObject = false;
    });
}

} // namespace relmap
