/*
 * Shows the chosen option and, on a tap, builds a temporary list on a canvas of its own at the
 * root. A tap on a row closes the list and then sets the value, while a tap on the full-screen
 * blocker only closes it. The list pointer doubles as the expanded state, so closing clears it at
 * once although the objects are freed later. Value, state and size changes end in the same layout
 * pass, which also runs every frame.
 */
#include "engine/Dropdown.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UiGeometry.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <algorithm>

namespace relmap {

namespace {

// The full-screen catcher behind an open list: a tap on it closes the list.
class DropdownBlocker : public Component, public PointerHandler
{
public:
    explicit DropdownBlocker(Dropdown *owner) : m_owner(owner) {}
    // Cuts the link to the dropdown, so that the later destruction of this blocker no longer
    // reports to it.
    void Forget() { m_owner = nullptr; }
    void OnPointerClick(const PointerEventData &) override
    {
        if (m_owner)
            m_owner->Hide();
    }
    void OnDestroy() override
    {
        // Still linked here means the list was destroyed without Hide, so the dropdown must drop
        // its pointer.
        if (m_owner)
            m_owner->listGone();
    }

private:
    Dropdown *m_owner;
};

} // namespace

Dropdown::Dropdown(const QStringList &options) : m_options(options)
{
    // The object is already known inside the constructor, so the child parts can be built here and
    // the first layout can use its rect.
    m_background = GameObject::Create(QStringLiteral("Background"), gameObject());
    m_backgroundShape = m_background->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    m_backgroundShape->SetOutline(UiTheme::border(), 3);
    m_label = GameObject::Create(QStringLiteral("Label"), gameObject());
    m_caption = m_label->AddComponent<Text>(QString(), m_fontSize);
    m_caption->SetColor(UiTheme::text());
    m_caption->SetWrap(false);
    m_arrow = GameObject::Create(QStringLiteral("Arrow"), gameObject());
    m_arrowShape = m_arrow->AddComponent<VectorShape>(ShapeType::Triangle, UiTheme::textSoft());
    m_arrow->SetLocalRotation(180);
    layout();
}

Dropdown::~Dropdown() = default;

void Dropdown::OnDestroy()
{
    // The list is a root object, not a child, so it would outlive the dropdown while its rows
    // still hold a pointer to it.
    Hide();
}

void Dropdown::SetOptions(const QStringList &options)
{
    m_options = options;
    // An open list has rows for the old options, so it is closed, not updated.
    Hide();
    // Keep the index in range of the new options without telling anyone: the owner set them.
    m_value = std::clamp(m_value, 0, std::max<int>(0, int(m_options.size()) - 1));
    layout();
}

void Dropdown::set(int value, bool notify)
{
    // With no options the upper bound becomes 0, so the value stays 0 and the caption is empty.
    value = std::clamp(value, 0, std::max<int>(0, int(m_options.size()) - 1));
    const bool changed = value != m_value;
    m_value = value;
    layout();
    if (changed && notify) {
        // Iterates over a copy, since a handler may add or remove listeners while it runs.
        const auto handlers = m_handlers;
        for (const auto &h : handlers)
            h(value);
    }
}

void Dropdown::SetValue(int value)
{
    set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    set(value, false);
}

QString Dropdown::captionText() const
{
    return m_value >= 0 && m_value < m_options.size() ? m_options[m_value] : QString();
}

void Dropdown::AddListener(std::function<void(int)> handler)
{
    if (handler)
        m_handlers.push_back(std::move(handler));
}

void Dropdown::RemoveAllListeners()
{
    m_handlers.clear();
}

void Dropdown::SetInteractable(bool interactable)
{
    m_interactable = interactable;
    if (!interactable)
        Hide();
    layout();
}

void Dropdown::SetFontSize(qreal size)
{
    m_fontSize = size;
    layout();
}

bool Dropdown::usable() const
{
    // A group that blocks interaction stops taps, but the disabled tint in layout follows only the
    // dropdown's own flag.
    return m_interactable && CanvasGroup::IsInteractable(gameObject());
}

void Dropdown::Update()
{
    // Polling each frame picks up changes to the object's rect without a notification.
    layout();
}

void Dropdown::OnPointerClick(const PointerEventData &)
{
    if (!usable())
        return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::layout()
{
    const QRectF r = gameObject()->rect();
    const qreal h = r.height();
    m_background->SetRect(r.size());
    m_background->SetLocalPosition(r.center());
    m_backgroundShape->SetRoundness(std::min<qreal>(h / 2, 28));
    m_backgroundShape->SetOutlineColor(isExpanded() ? UiTheme::accent() : UiTheme::border());
    const qreal pad = std::min<qreal>(h * 0.45, 36);
    const qreal arrow = std::min<qreal>(h * 0.22, 24);
    // Leaves room for the padding on both sides, the arrow and one more padding between. For a 400
    // by 80 rect, pad is 36 and the arrow 17.6, so the label is 274.4 wide; very narrow rects stop
    // at 0.
    m_label->SetRect({std::max<qreal>(0, r.width() - 3 * pad - arrow), h});
    m_label->SetLocalPosition({r.left() + pad + m_label->size().width() / 2, r.center().y()});
    m_caption->SetText(captionText());
    m_caption->SetFontSize(m_fontSize);
    m_arrow->SetRect({arrow, arrow * 0.62});
    m_arrow->SetLocalPosition({r.right() - pad - arrow / 2, r.center().y()});
    const Color tint = m_interactable ? Color::white() : UiTheme::disabledTint();
    m_backgroundShape->SetStateTint(tint);
    m_caption->SetStateTint(tint);
    m_arrowShape->SetStateTint(tint);
}

void Dropdown::Show()
{
    if (isExpanded() || m_options.isEmpty())
        return;
    const auto screen = gameObject()->screenRect();
    if (!screen)
        return;
    // Created without a parent, so the list gets its own canvas and sorting order. From here on
    // isExpanded is true.
    m_list = GameObject::Create(QStringLiteral("DropdownList"));
    auto *canvas = m_list->AddComponent<Canvas>(kListSortingOrder);
    const qreal scale = canvas->scaleFactor();
    const QSizeF area = canvas->canvasSize();

    GameObject *blocker = GameObject::Create(QStringLiteral("Blocker"), m_list);
    blocker->SetRect(area);
    blocker->AddComponent<DropdownBlocker>(this);
    blocker->AddComponent<Image>(TexturePtr(), Color(0.08f, 0.1f, 0.2f, 0.08f));

    // The dropdown's place in list units (the list canvas' origin is the screen centre, y up).
    const qreal screenHeight = engine().screenSize().height();
    // The screen rect counts y downwards, so it is flipped before conversion to canvas units.
    const QPointF topLeft = canvas->ScreenToCanvasPoint({screen->left(), screenHeight - screen->top()});
    const QPointF bottomRight =
        canvas->ScreenToCanvasPoint({screen->right(), screenHeight - screen->bottom()});
    const qreal width = bottomRight.x() - topLeft.x();
    // A row is as tall as the dropdown appears on screen, in list units; the minimum of 1 keeps
    // the sizes below positive.
    const qreal rowHeight = std::max<qreal>(1, topLeft.y() - bottomRight.y());
    const qreal padding = rowHeight * 0.15;
    const qreal gap = rowHeight * 0.12;
    const int shown = std::min<int>(int(m_options.size()), kMaxVisibleItems);
    // Ten options with rows of 80 show 6 at a time: 480 plus twice the padding of 12 gives 504.
    const qreal panelHeight = shown * rowHeight + 2 * padding;
    const qreal below = bottomRight.y() - gap;
    const qreal bottomEdge = -area.height() / 2;
    // Open downwards when it fits, else upwards.
    const qreal top = below - panelHeight >= bottomEdge ? below : topLeft.y() + gap + panelHeight;

    GameObject *panel = GameObject::Create(QStringLiteral("Panel"), m_list);
    // The pivot is the top left corner, so the position below can be the left edge and the
    // computed top.
    panel->SetRect({width, panelHeight}, {0, 1});
    panel->SetLocalPosition({topLeft.x(), top});
    auto *panelShape = panel->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    panelShape->SetRoundness(std::min<qreal>(rowHeight / 2, 28));
    panelShape->SetShadow(Color(0.08f, 0.12f, 0.24f, 0.18f), {0, -8}, 24);

    // The viewport shows the visible rows only, while the content height covers all options and so
    // can scroll.
    ScrollView *scroll = ScrollView::Build(panel, QStringLiteral("List"), {width, panelHeight - 2 * padding},
                                           m_options.size() * rowHeight);
    scroll->gameObject()->SetLocalPosition({width / 2, -panelHeight / 2});
    GameObject *content = scroll->content();
    for (int i = 0; i < int(m_options.size()); ++i) {
        GameObject *item = GameObject::Create(QStringLiteral("Item%1").arg(i), content);
        item->SetRect({width - 2 * padding, rowHeight});
        // Rows hang down from the content's top: with a height of 80 their centres lie at -40,
        // -120 and so on.
        item->SetLocalPosition({0, -rowHeight * (i + 0.5)});
        const bool chosen = i == m_value;
        auto *back = item->AddComponent<VectorShape>(ShapeType::Rectangle,
                                                     chosen ? UiTheme::accentSoft() : Color::clear());
        back->SetRoundness(std::min<qreal>(rowHeight / 2, 22));
        auto *button = item->AddComponent<Button>();
        button->SetTargetGraphic(back);
        button->SetTints(Color::white(), UiTheme::pressedTint(), UiTheme::disabledTint());
        // Closing first means change handlers see a collapsed dropdown and may open it again. The
        // row running this callback stays alive, as destroyed objects are freed at the end of the
        // frame.
        button->AddListener([this, i] {
            Hide();
            SetValue(i);
        });
        GameObject *label = GameObject::Create(QStringLiteral("Label"), item);
        label->SetRect({width - 2 * padding - 2 * rowHeight * 0.3, rowHeight});
        // The caption's font size is converted to list units, then capped at 0.42 of the row,
        // which is 33.6 for a row of 80.
        auto *text = label->AddComponent<Text>(
            m_options[i],
            std::min(m_fontSize * UiGeometry::PixelsPerUnit(gameObject()).y() / scale, rowHeight * 0.42));
        text->SetWrap(false);
        text->SetBold(chosen);
        text->SetColor(chosen ? UiTheme::accent() : UiTheme::text());
    }
    // Show the chosen option.
    scroll->SetOffset({0, std::max(0, m_value - shown / 2) * rowHeight});
    // Runs again now that the list exists, to give the outline its accent colour.
    layout();
}

void Dropdown::Hide()
{
    if (!m_list)
        return;
    GameObject *list = m_list;
    // Cleared before the rest, so layout below draws the collapsed state and a new list can open
    // in the same frame.
    m_list = nullptr;
    // Without this, the old blocker's delayed OnDestroy would clear the pointer to a list opened
    // since.
    if (auto *blocker = list->Find(QStringLiteral("Blocker")))
        if (auto *b = blocker->GetComponent<DropdownBlocker>())
            b->Forget();
    list->Destroy();
    layout();
}

} // namespace relmap
