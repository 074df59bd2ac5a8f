/*
 * Builds the frame the app's screens have in common and registers the scenes with the engine.
 * BuildShellScreen makes the objects top down, each placed relative to its parent by the small
 * helpers, and hands back pointers so that a screen builder can add its own content. Registration
 * stores a builder function per scene, so no screen is built by registering it.
 */
#include "app/ShellScenes.h"

#include "cloud/screens/GalleryGameController.h"
#include "dialogs/DialogTemplates.h"
#include "editor/GameController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"
#include "list/ListScene.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "ui/AdHelper.h"
#include "ui/HouseAds.h"

namespace relmap {

namespace {

const Color kHeaderColor = Color::fromQColor(QColor(0x2f, 0x5d, 0x8a));
const Color kBackgroundColor = Color::fromQColor(QColor(0xf3, 0xf5, 0xf8));
const Color kButtonColor = Color::fromQColor(QColor(0x46, 0x7f, 0xb8));
constexpr qreal kHeaderHeight = 200;

// Size and pivot are set before anchor and position. The position is an offset from the anchor
// point in the parent, so {0, 0} lays the pivot exactly on the anchor.
GameObject *place(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                  QPointF position)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    return o;
}

// Backgrounds and labels are no raycast targets, so they do not take pointer events meant for
// other objects.
VectorShape *panel(GameObject *o, Color fill, qreal roundness = 0)
{
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, fill);
    shape->SetRoundness(roundness);
    shape->SetRaycastTarget(false);
    return shape;
}

Text *label(GameObject *o, const QString &text, qreal fontSize, Color color, bool bold)
{
    auto *t = o->AddComponent<Text>(text, fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetWrap(true);
    t->SetAlignment(Qt::AlignCenter);
    t->SetRaycastTarget(false);
    return t;
}

} // namespace

ShellScreen BuildShellScreen(const char *titleKey, double titleOffset)
{
    ShellScreen screen;
    screen.controller = GameObject::Create(QStringLiteral("GameController"));
    screen.controller->SetTag(QStringLiteral("GameController"));

    screen.canvas = GameObject::Create(QStringLiteral("Canvas"));
    screen.canvas->AddComponent<Canvas>(0);
    const QSizeF size = screen.canvas->size();

    // The body has the full canvas size, including the 200 units under the header, so content has
    // to keep clear of that strip itself.
    screen.body = place(QStringLiteral("Body"), screen.canvas, size, {0.5, 0.5}, {0.5, 0.5}, {0, 0});
    panel(screen.body, kBackgroundColor);
    screen.header = place(QStringLiteral("Header"), screen.canvas, {size.width(), kHeaderHeight}, {0.5, 1.0},
                          {0.5, 1.0}, {0, 0});
    panel(screen.header, kHeaderColor);
    // The title box stays 500 wide wherever it is moved: an offset of -60 makes it reach from -310
    // to 190 around the header's centre. Longer titles wrap.
    label(place(QStringLiteral("Title"), screen.header, {500, 120}, {0.5, 0.5}, {0.5, 0.5}, {titleOffset, 0}),
          Localization::Text(QString::fromLatin1(titleKey)), 56, Color::white(), true);
    GameObject *loading = place(QStringLiteral("Loading"), screen.header, {80, 80}, {0.5, 0.5}, {0.5, 0.5}, {0, -70});
    panel(loading, Color(1, 1, 1, 0.5f), 40);
    loading->SetActive(false);

    screen.msgCanvas = GameObject::Create(QStringLiteral("MsgCanvas"));
    screen.msgCanvas->AddComponent<Canvas>(100);
    return screen;
}

void RegisterShellScenes(Engine &engine)
{
    // Registered first because the call returns the opener that the list needs to open a diagram.
    const auto opener = DialogTemplates::RegisterDiagramScene(engine);
    engine.RegisterScene(QStringLiteral("List"), [&engine, opener] { BuildListScene(engine, opener); });
    // The editor's banner: requested on its first start, shown while a node dialog is up.
    GameController::_makeAdHelper = [] { return HouseAds::MakeHelper(Settings::Current()); };
    engine.RegisterScene(QStringLiteral("Gallery"), [&engine] { BuildGalleryScene(engine); });
}

} // namespace relmap
