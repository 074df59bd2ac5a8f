#include "app/ShellScenes.h"

#include "app/ShellBox.h"
#include "editor/DiagramScene.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "platform/Localization.h"

namespace relmap {

namespace {

const QColor kHeaderColor(0x2f, 0x5d, 0x8a);
const QColor kBackgroundColor(0xf3, 0xf5, 0xf8);
const QColor kButtonColor(0x46, 0x7f, 0xb8);
constexpr qreal kHeaderHeight = 200;

GameObject *box(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                QPointF position, ShellBox::Look look, std::function<void()> onClick = {})
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    o->AddComponent<ShellBox>(std::move(look), std::move(onClick));
    return o;
}

enum class Side { Left, Right };

// Header buttons line up from the header's left or right edge, index 0 outermost.
GameObject *headerButton(const QString &name, GameObject *header, const QString &label, Side side, int index,
                         std::function<void()> onClick)
{
    const ShellBox::Look look{kButtonColor, 28, label, 36, Qt::white, true};
    const qreal offset = 130 + index * 240;
    const bool left = side == Side::Left;
    return box(name, header, {220, 120}, {left ? 0.0 : 1.0, 0.5}, {0.5, 0.5}, {left ? offset : -offset, 0}, look,
               std::move(onClick));
}

void load(const QString &scene)
{
    Engine::current()->LoadScene(scene);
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

    screen.body = box(QStringLiteral("Body"), screen.canvas, size, {0.5, 0.5}, {0.5, 0.5}, {0, 0},
                      {kBackgroundColor, 0, {}, 40, Qt::black, false});
    screen.header = box(QStringLiteral("Header"), screen.canvas, {size.width(), kHeaderHeight}, {0.5, 1.0},
                        {0.5, 1.0}, {0, 0}, {kHeaderColor, 0, {}, 40, Qt::white, false});
    box(QStringLiteral("Title"), screen.header, {500, 120}, {0.5, 0.5}, {0.5, 0.5}, {titleOffset, 0},
        {Qt::transparent, 0, Localization::Text(QString::fromLatin1(titleKey)), 56, Qt::white, true});
    GameObject *loading = box(QStringLiteral("Loading"), screen.header, {80, 80}, {0.5, 0.5}, {0.5, 0.5},
                              {0, -70}, {QColor(255, 255, 255, 120), 40, {}, 40, Qt::white, false});
    loading->SetActive(false);

    screen.msgCanvas = GameObject::Create(QStringLiteral("MsgCanvas"));
    screen.msgCanvas->AddComponent<Canvas>(100);
    return screen;
}

void RegisterShellScenes(Engine &engine)
{
    engine.RegisterScene(QStringLiteral("List"), [] {
        ShellScreen screen = BuildShellScreen("ListTitle", -260);
        headerButton(QStringLiteral("GalleryButton"), screen.header, Localization::Text("GalleryButton"), Side::Right, 1,
                     [] { load(QStringLiteral("Gallery")); });
        headerButton(QStringLiteral("NewButton"), screen.header, Localization::Text("NewButton"), Side::Right, 0,
                     [] { load(QStringLiteral("Diagram")); });
        box(QStringLiteral("Empty"), screen.body, {900, 300}, {0.5, 0.5}, {0.5, 0.5}, {0, 0},
            {Qt::transparent, 0, Localization::Text("ListEmpty"), 44, QColor(0x55, 0x5f, 0x6b), false});
    });
    RegisterDiagramScene(engine);
    engine.RegisterScene(QStringLiteral("Gallery"), [] {
        ShellScreen screen = BuildShellScreen("GalleryTitle", 0);
        headerButton(QStringLiteral("BackButton"), screen.header, Localization::Text("Back"), Side::Left, 0,
                     [] { load(QStringLiteral("List")); });
    });
}

} // namespace relmap
