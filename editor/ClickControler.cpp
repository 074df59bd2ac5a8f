/*
 * Each frame either follows a press begun on empty canvas or looks for a new touch-down. TapAt
 * collects the colliders under the point and TouchedObject picks one: a node is selected at once,
 * while the background starts m_press. followPress then turns that press into a pan, or into a
 * menu toggle on the lift. The static GameController::_movingObject is raised for a pan and for a
 * menu fade, and lowered when either ends.
 */
#include "editor/ClickControler.h"

#include "editor/BackgroundController.h"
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

#include <QLineF>
#include <QSet>

namespace relmap {

namespace {

const QSet<QString> &tappable()
{
    // Background is not listed, so it is the touched object only when no listed tag is among the
    // hits: Background, Person, Group gives the Person.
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
        box->SetSize({menu->size().width(), kMenuStrip});
        // With height 300 and direction +1 the centre moves by (300 - 100) * 0.5 = 100, so the
        // strip covers 50 to 150 from the middle and ends flush with the menu's edge.
        box->SetOffset({centre.x(), centre.y() + direction * (h - kMenuStrip) * 0.5});
    };
    strip(_mainmMenu, +1);
    strip(_header, -1);
}

void ClickControler::Update()
{
    if (m_press)
        return followPress();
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
        GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
        m_press = Press{Input::mousePosition(), area ? area->position() : QPointF()};
        return;
    }
    // A menu or dialog matches neither branch: the selection stays and no press starts.
    if (tag == EditorTags::Person || tag == EditorTags::Relation || tag == EditorTags::Group) {
        _common->ClearAllObjectsSelect();
        if (auto *node = touched->GetComponent<NodeController>())
            node->isSelected = true;
        _common->BringToFront(touched);
    }
}

void ClickControler::followPress()
{
    auto *background = [] {
        GameObject *bg = GameObject::FindWithTag(EditorTags::Background);
        return bg ? bg->GetComponent<BackgroundController>() : nullptr;
    }();
    // Copied because reset() discards the press. The flag is lowered only if this press raised it,
    // since a menu fade may be holding it.
    const bool panning = m_press->panning;
    // A second finger: a pinch or the two-finger pan takes over, and the lift is no tap.
    if (Input::touchCount() > 1 || !background) {
        m_press.reset();
        if (panning)
            GameController::_movingObject = false;
        return;
    }
    const Camera &camera = Camera::main();
    const QPointF now = Input::mousePosition();
    // Tested only until the pan starts, so a finger coming back within 24 pixels goes on panning.
    if (!panning && QLineF(m_press->screen, now).length() > kPanThreshold) {
        m_press->panning = true;
        GameController::_movingObject = true;
    }
    // The offset is taken from where the press began, not from the last frame, so no error builds
    // up.
    if (m_press->panning)
        // No redraw: the lines move with their area.
        background->UpdateBackgroundPosition(m_press->canvas + camera.ScreenToWorldPoint(now) -
                                             camera.ScreenToWorldPoint(m_press->screen));
    // Checked after the move, so a finger that crosses the threshold in its last frame still
    // counts as a pan.
    if (Input::GetMouseButton(0))
        return;
    const bool tap = !m_press->panning;
    if (m_press->panning)
        GameController::_movingObject = false;
    m_press.reset();
    if (tap)
        toggleMenus();
}

void ClickControler::toggleMenus()
{
    // TapAt starts a press only with _common set, so it needs no check here.
    _common->ClearAllObjectsSelect();
    if (!_mainmMenu || !_header)
        return;
    bool show = !_mainmMenu->activeSelf();
    if (_forceDisplayMenu) {
        _forceDisplayMenu = false;
        show = true;
    }
    _mainmMenu->SetActive(true);
    _header->SetActive(true);
    GameController::_movingObject = true;
    // The callbacks capture these copies rather than this component.
    GameObject *menu = _mainmMenu, *header = _header, *backdrop = _mainmBackground;
    CanvasFader::Begin(menu, !show, kFadeSeconds, true, [menu, show] { menu->SetActive(show); });
    CanvasFader::Begin(header, !show, kFadeSeconds, true, [header, backdrop, show] {
        header->SetActive(show);
        if (!show && backdrop)
            backdrop->SetActive(false);
        // Both fades last kFadeSeconds, so the header's callback alone lowers the flag.
        GameController::_movingObject = false;
    });
}

} // namespace relmap
