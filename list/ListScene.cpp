/*
 * Builds the object tree of the start screen and wires its parts together. BuildListScene creates
 * the controller first, because the header's buttons call straight into it, then a canvas each for
 * the list, the header and the message box. The controller and the list view are handed the same
 * services object, so both reach one opener. BuildDiagramList stands apart from the header and
 * controller, so another screen can use it with its own services and empty text.
 */
#include "list/ListScene.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "list/AccountPanel.h"
#include "list/AppListScreenServices.h"
#include "list/DiagramListViewController.h"
#include "list/DiagramRowTemplate.h"
#include "list/ListGameController.h"
#include "list/ListImport.h"
#include "list/ListLook.h"
#include "platform/Localization.h"
#include "ui/MsgBoxLook.h"

#include <QPainter>
#include <QPainterPath>

namespace relmap {

using namespace ListLook;

namespace {
// Also sets the list's height and the shift of the empty note in BuildDiagramList, so header and
// list meet without a gap when it changes.
constexpr qreal kHeaderHeight = 300;
constexpr float kItemHight = 240;

// The account button's picture: a head and shoulders, outlined when signed out, filled when in.
TexturePtr accountPicture(bool signedIn)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so the corners outside the disc have
    // to be cleared.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(signedIn ? QColor(Qt::white) : QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(4, 4, 120, 120));
    QPainterPath person;
    person.addEllipse(QRectF(44, 24, 40, 40));
    person.addRoundedRect(QRectF(26, 70, 76, 40), 20, 20);
    if (signedIn) {
        p.fillPath(person, kHeader);
    } else {
        p.setPen(QPen(Qt::white, 6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(person);
    }
    p.end();
    return Texture2D::FromImage(image);
}

// The radius is half the height of the 96 unit header buttons, which makes their ends round. The
// outline is meant for buttons whose translucent fill barely stands out from the bar.
BoxLook button(const QColor &fill, const QColor &text, const QString &caption, bool outline = false)
{
    BoxLook look = Label(34, text, true);
    look.fill = fill;
    look.radius = 48;
    look.text = caption;
    if (outline) {
        look.outline = QColor(255, 255, 255, 150);
        look.outlineWidth = 3;
    }
    return look;
}

QString text(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

// The click actions hold the bare controller pointer, so the controller has to live as long as
// these buttons can be pressed.
void buildHeader(GameObject *headerCanvas, ListGameController *controller)
{
    const QSizeF screen = headerCanvas->size();
    BoxLook bar;
    bar.fill = kHeader;
    bar.shadow = 8;
    GameObject *header = Box(QStringLiteral("Header"), headerCanvas, {screen.width(), kHeaderHeight},
                             {0.5, 1.0}, {0.5, 1.0}, {0, 0}, bar);
    SetText(Box(QStringLiteral("Title"), header, {640, 110}, {0, 1}, {0, 1}, {48, -24},
                Label(58, Qt::white, true, Qt::AlignLeft | Qt::AlignVCenter)),
            text("ListTitle"));

    // Four buttons in a row: New and Import to the left of the middle, Edit and Gallery to the right.
    const QSizeF size{234, 96};
    // Each button is pinned to the left edge, the middle or the right edge of the bar. On a canvas
    // 1080 wide they span 36 to 270, 294 to 528, 552 to 786 and 810 to 1044, leaving equal gaps of
    // 24; on another width only the outer gaps change.
    const qreal y = 40;
    Box(QStringLiteral("NewButton"), header, size, {0, 0}, {0, 0}, {36, y},
        button(Qt::white, kHeader, text("NewButton")), [controller] { controller->AddDiagram_OnClidk(); });
    Box(QStringLiteral("ImportButton"), header, size, {0.5, 0}, {1, 0}, {-12, y},
        button(QColor(255, 255, 255, 40), Qt::white, text("ImportButton"), true), [] { ListImport::Open(); });
    Box(QStringLiteral("EditButton"), header, size, {0.5, 0}, {0, 0}, {12, y},
        button(QColor(255, 255, 255, 40), Qt::white, text("EditButton"), true),
        [controller] { controller->EditDiagram_OnClick(); });
    Box(QStringLiteral("GalleryButton"), header, size, {1, 0}, {1, 0}, {-36, y},
        button(QColor(255, 255, 255, 40), Qt::white, text("GalleryButton"), true),
        [controller] { controller->MenuGlobalGallery_OnClick(); });

    GameObject *menuUser =
        Place(QStringLiteral("MenuUser"), headerCanvas, {112, 112}, {1, 1}, {1, 1}, {-40, -24});
    // The Image gets no picture here; BuildListScene gives the controller the pictures for both
    // account states.
    menuUser->AddComponent<Image>();
    menuUser->AddComponent<Button>()->AddListener([controller] { controller->MenuUser_OnClick(); });

    BoxLook loading = Label(28, Qt::white, false);
    loading.fill = QColor(255, 255, 255, 50);
    loading.radius = 26;
    loading.text = text("Loading");
    // Sits left of the account button, which covers 40 to 152 units from the right edge, so 176
    // leaves a gap of 24. Both are centred 80 below the top: 24 + 112 / 2 and 54 + 52 / 2.
    Box(QStringLiteral("Loading"), headerCanvas, {220, 52}, {1, 1}, {1, 1}, {-176, -54}, loading);
}

} // namespace

void BuildDiagramList(GameObject *mainCanvas, const std::shared_ptr<ListScreenServices> &services,
                      const QString &emptyText)
{
    const QSizeF screen = mainCanvas->size();
    BoxLook background;
    background.fill = kBackground;
    Box(QStringLiteral("Background"), mainCanvas, screen, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, background);

    BoxLook empty = Label(40, kSubInk);
    empty.wrap = true;
    empty.text = emptyText;
    empty.label = true;
    // Moved down by half the header's height to be centred in the area below it: on a canvas 1920
    // tall that area is 1620 high with its middle at 810, which is 960 - 150.
    GameObject *emptyNote = Box(QStringLiteral("EmptyNote"), mainCanvas, {860, 300}, {0.5, 0.5}, {0.5, 0.5},
                                {0, -kHeaderHeight / 2}, empty);

    GameObject *list = GameObject::Create(QStringLiteral("DiagramList"), mainCanvas);
    // Anchored at the bottom edge and shortened by the header, so the rows' area ends where the
    // bar begins.
    list->SetRect({screen.width(), screen.height() - kHeaderHeight}, {0.5, 0});
    list->SetAnchor(QPointF(0.5, 0));
    auto *view = list->AddComponent<DiagramListViewController>(services, MakeDiagramRow);
    view->_itemHight = kItemHight;
    view->_emptyNote = emptyNote;

    // Starts with no height and hangs from the list's top edge by its own top, so any height it is
    // given extends downwards.
    GameObject *content = GameObject::Create(QStringLiteral("Content"), list);
    // A little air above the first row, under the header's shadow.
    content->SetRect({screen.width(), 0}, {0.5, 1});
    content->SetAnchor(QPointF(0.5, 1));
    view->_content = content;
    view->_topInset = 24;
}
void BuildListScene(Engine &engine, std::shared_ptr<ListScreenServices> services)
{
    Q_UNUSED(engine);
    GameObject *controllerObject = GameObject::Create(QStringLiteral("GameController"));
    controllerObject->SetTag(QStringLiteral("GameController"));
    auto *controller = controllerObject->AddComponent<ListGameController>(services);
    controller->unselectUser = accountPicture(false);
    controller->selectedUser = accountPicture(true);

    GameObject *mainCanvas = GameObject::Create(QStringLiteral("MainCanvas"));
    // The canvas component is added before BuildDiagramList runs, since that reads the object's
    // size at once. The layers are numbered 0, 10 and 100, the message box highest.
    mainCanvas->AddComponent<Canvas>(0);
    BuildDiagramList(mainCanvas, services, text("ListEmpty"));

    // The header layer keeps the "Canvas/Header/..." paths of the app's shell screens, which the app's
    // scripts drive; the other screens find it by its tag.
    GameObject *headerCanvas = GameObject::Create(QStringLiteral("Canvas"));
    headerCanvas->SetTag(QStringLiteral("HeaderMenu"));
    headerCanvas->AddComponent<Canvas>(10);
    buildHeader(headerCanvas, controller);
    // The panel is optional: without a Build function the controller's _accountPanel keeps its
    // initial value.
    if (AccountPanel::Build)
        controller->_accountPanel = AccountPanel::Build(headerCanvas, controller);

    GameObject *msgCanvas = GameObject::Create(QStringLiteral("MsgCanvas"));
    msgCanvas->AddComponent<Canvas>(100);
    MsgBoxLook::Build(msgCanvas);
}

// The opener replaces the services' default one before anything is built with them. It must not be
// null, as Opener() dereferences it.
void BuildListScene(Engine &engine, std::shared_ptr<DiagramOpener> opener)
{
    std::shared_ptr<ListScreenServices> services = MakeAppListScreenServices();
    services->SetOpener(std::move(opener));
    BuildListScene(engine, std::move(services));
}

} // namespace relmap
