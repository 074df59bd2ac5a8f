/*
 * Shows the chosen option in a field and, when tapped, opens a list of options on a canvas of its
 * own. Show builds that list from the field's place on screen, and fillRows creates row objects
 * for the part in view. Typing in the filter goes through narrow, which rewrites m_shown, the
 * option indices in row order, and rebuilds the rows. Picking a row closes the list first and then
 * sets the value. Hide and listGone must clear the list pointers together, since the list's
 * objects are owned by the scene and not by this component.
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
#include "engine/TextInput.h"
#include "engine/UiGeometry.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <algorithm>
#include <numeric>

namespace relmap {

namespace {

// The full-screen catcher behind an open list: a tap on it closes the list.
class DropdownBlocker : public Component, public PointerHandler
{
public:
    explicit DropdownBlocker(Dropdown *owner) : m_owner(owner) {}
    void Forget() { m_owner = nullptr; }
    void OnPointerClick(const PointerEventData &) override
    {
        if (m_owner)
            m_owner->Hide();
    }
    // Reached with an owner only when the list goes away by some other path than Hide. The
    // dropdown then drops its pointers to the dying objects.
    void OnDestroy() override
    {
        if (m_owner)
            m_owner->listGone();
    }

private:
    Dropdown *m_owner;
};

// The form two texts are compared in: compatibility forms folded (full-width letters, half-width
// kana), case folded, katakana as hiragana.
QString folded(const QString &text)
{
    // Normalising has to come first: it turns half-width kana into the full-width range that the
    // loop shifts. U+30A2, for example, becomes U+3042.
    QString out = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar &c : out)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    return out;
}

} // namespace

Dropdown::Dropdown(const QStringList &options) : m_options(options)
{
    // Created first, so that the label and the arrow, as later siblings, are drawn over it.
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
    // The list is a root object, not a child of this one, so it has to be closed explicitly.
    Hide();
}

void Dropdown::SetOptions(const QStringList &options)
{
    m_options = options;
    // narrow rebuilds this cache only when its size differs from the option count, so new options
    // of equal number would otherwise be matched against the old texts.
    m_folded.clear();
    Hide();
    // Keep the index in range of the new options without telling anyone: the owner set them.
    m_value = std::clamp(m_value, 0, std::max<int>(0, int(m_options.size()) - 1));
    layout();
}

// The value is clamped before it is compared: with five options, setting 9 stores 4, and listeners
// hear nothing if it was 4 already. With no options it becomes 0, for which captionText returns an
// empty string.
void Dropdown::set(int value, bool notify)
{
    value = std::clamp(value, 0, std::max<int>(0, int(m_options.size()) - 1));
    const bool changed = value != m_value;
    m_value = value;
    layout();
    if (changed && notify) {
        // Iterates over a copy, so a handler may add or remove listeners while the loop runs.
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
    // The rows do not consult this flag, so an open list would still accept a choice.
    if (!interactable)
        Hide();
    layout();
}

void Dropdown::SetFontSize(qreal size)
{
    m_fontSize = size;
    layout();
}

void Dropdown::SetFilterable(bool on, const QString &placeholder, const QString &noMatch)
{
    m_filterable = on;
    m_placeholder = placeholder;
    m_noMatch = noMatch;
    // The filter field is built only in Show, so the new setting appears the next time the list
    // opens.
    Hide();
}

// Finds the typed text anywhere in the option, not just at its start. narrow applies the same test
// to its cached texts.
bool Dropdown::Matches(const QString &option, const QString &typed)
{
    return typed.isEmpty() || folded(option).contains(folded(typed));
}

bool Dropdown::usable() const
{
    return m_interactable && CanvasGroup::IsInteractable(gameObject());
}

void Dropdown::Update()
{
    // Picks up a rect that changed since the last frame.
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
    // The three pads lie left of the label, between label and arrow, and right of the arrow. A
    // field 600 wide and 100 high has a pad of 36 and an arrow of 22, so the label is 470 wide and
    // runs from 36 to 506, and the arrow from 542 to 564.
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
    // Made without a parent, so the canvas acts as a root canvas and the list is neither clipped
    // nor scaled by the dropdown's ancestors.
    m_list = GameObject::Create(QStringLiteral("DropdownList"));
    auto *canvas = m_list->AddComponent<Canvas>(kListSortingOrder);
    const qreal scale = canvas->scaleFactor();
    const QSizeF area = canvas->canvasSize();

    // Comes before the panel among the siblings, so the panel is drawn above it and taps on the
    // rows do not end up here.
    GameObject *blocker = GameObject::Create(QStringLiteral("Blocker"), m_list);
    blocker->SetRect(area);
    blocker->AddComponent<DropdownBlocker>(this);
    blocker->AddComponent<Image>(TexturePtr(), Color(0.08f, 0.1f, 0.2f, 0.08f));

    // The dropdown's place in list units (the list canvas' origin is the screen centre, y up).
    const qreal screenHeight = engine().screenSize().height();
    // screenRect measures y downwards and the canvas expects it upwards, hence the subtraction
    // from the screen height.
    const QPointF topLeft = canvas->ScreenToCanvasPoint({screen->left(), screenHeight - screen->top()});
    const QPointF bottomRight =
        canvas->ScreenToCanvasPoint({screen->right(), screenHeight - screen->bottom()});
    const qreal width = bottomRight.x() - topLeft.x();
    // Rows are as high as the field appears on screen. The minimum of 1 keeps the division by the
    // row height in fillRows valid.
    const qreal rowHeight = std::max<qreal>(1, topLeft.y() - bottomRight.y());
    const qreal padding = rowHeight * 0.15;
    const qreal gap = rowHeight * 0.12;
    const qreal filterHeight = m_filterable ? rowHeight + padding : 0;
    const int shown = std::min<int>(int(m_options.size()), kMaxVisibleItems);
    const qreal panelHeight = filterHeight + shown * rowHeight + 2 * padding;
    const qreal below = bottomRight.y() - gap;
    const qreal bottomEdge = -area.height() / 2;
    // Open downwards when it fits, else upwards.
    m_opensDown = below - panelHeight >= bottomEdge;
    const qreal top = m_opensDown ? below : topLeft.y() + gap + panelHeight;

    GameObject *panel = GameObject::Create(QStringLiteral("Panel"), m_list);
    m_panel = panel;
    // The pivot is the top left corner, so contents are placed at negative y and a later change of
    // height in narrow leaves the top edge where it is.
    panel->SetRect({width, panelHeight}, {0, 1});
    panel->SetLocalPosition({topLeft.x(), top});
    auto *panelShape = panel->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    panelShape->SetRoundness(std::min<qreal>(rowHeight / 2, 28));
    panelShape->SetShadow(Color(0.08f, 0.12f, 0.24f, 0.18f), {0, -8}, 24);

    m_rowHeight = rowHeight;
    m_padding = padding;
    m_filterHeight = filterHeight;
    // Converts the field's font size to pixels and then to list units, so both texts look equally
    // large. Size 40 at 2 pixels per unit and a list scale of 1.6 gives 50, which a row height of
    // 100 limits to 42.
    m_itemFont = std::min(m_fontSize * UiGeometry::PixelsPerUnit(gameObject()).y() / scale, rowHeight * 0.42);
    const qreal listHeight = panelHeight - 2 * padding - filterHeight;
    m_scroll = ScrollView::Build(panel, QStringLiteral("List"), {width, listHeight}, 0);
    m_scroll->gameObject()->SetLocalPosition({width / 2, -padding - filterHeight - listHeight / 2});
    if (m_filterable) {
        GameObject *filter = GameObject::Create(QStringLiteral("Filter"), panel);
        filter->SetRect({width - 2 * padding, rowHeight});
        filter->SetLocalPosition({width / 2, -padding - rowHeight / 2});
        m_filter = filter->AddComponent<TextInput>();
        m_filter->SetFontSize(m_itemFont);
        m_filter->SetPlaceholder(m_placeholder);
        m_filter->AddValueChangedListener([this](const QString &typed) { narrow(typed); });
        // Belongs to the scroll view's object and not to its content, so it neither scrolls nor
        // goes away with the rows.
        GameObject *none = GameObject::Create(QStringLiteral("NoMatch"), m_scroll->gameObject());
        none->SetRect({width - 4 * padding, rowHeight});
        none->SetLocalPosition({0, listHeight / 2 - rowHeight / 2});
        m_noMatchText = none->AddComponent<Text>(m_noMatch, m_itemFont);
        m_noMatchText->SetColor(UiTheme::textSoft());
        m_noMatchText->SetWrap(false);
        none->SetActive(false);
    }
    m_shown.resize(size_t(m_options.size()));
    // Unfiltered, row n shows option n.
    std::iota(m_shown.begin(), m_shown.end(), 0);
    // Covers all rows although fillRows may create only some of them, so that the whole list can
    // be scrolled.
    m_scroll->content()->SetSize({width, m_shown.size() * rowHeight});
    m_scroll->AddScrolledListener([this](QPointF) { fillRows(); });
    // Show the chosen option.
    m_scroll->SetOffset({0, std::max(0, m_value - shown / 2) * rowHeight});
    fillRows();
    if (m_filter)
        m_filter->Focus();
    layout();
}

void Dropdown::narrow(const QString &typed)
{
    if (!m_list)
        return;
    // Folded once per list: a keystroke in a list of thousands compares only.
    if (m_folded.size() != size_t(m_options.size())) {
        m_folded.clear();
        for (const QString &option : m_options)
            m_folded.push_back(folded(option));
    }
    // An empty text is contained in every option, so clearing the filter brings the full list
    // back.
    const QString wanted = folded(typed);
    m_shown.clear();
    for (int i = 0; i < int(m_options.size()); ++i)
        if (m_folded[size_t(i)].contains(wanted))
            m_shown.push_back(i);
    // Rows are keyed by their position in m_shown, and those positions now stand for other
    // options, so none can be reused.
    clearRows();
    m_scroll->content()->SetSize({m_scroll->content()->size().width(), m_shown.size() * m_rowHeight});
    m_scroll->SetOffset({0, 0});
    // The card hanging from the field takes the height of what matches (a row for "no one matches");
    // one that opened upwards keeps its size, so that its filter stays by the field.
    if (m_panel && m_opensDown) {
        const int rows = std::clamp<int>(int(m_shown.size()), 1, kMaxVisibleItems);
        m_panel->SetRect({m_panel->size().width(), m_filterHeight + rows * m_rowHeight + 2 * m_padding}, {0, 1});
    }
    fillRows();
}

void Dropdown::clearRows()
{
    for (const auto &[row, item] : m_rows)
        item->Destroy();
    m_rows.clear();
}

// Long lists get rows only for the view and one view's margin on either side. If 8 rows fit and
// the offset is 20.5 rows, top is 20 and rows 12 to 36 exist. The extra 1 covers a view that cuts
// through a row at both ends. Rows still in range are kept, so scrolling creates just the
// newcomers.
void Dropdown::fillRows()
{
    if (!m_scroll)
        return;
    size_t first = 0, last = m_shown.size();
    if (m_shown.size() > size_t(kAllRowsUpTo)) {
        const qreal offset = std::max<qreal>(0, m_scroll->offset().y());
        const size_t margin = kMaxVisibleItems;
        const size_t top = size_t(offset / m_rowHeight);
        first = top > margin ? top - margin : 0;
        last = std::min(m_shown.size(), top + kMaxVisibleItems + 1 + margin);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->first < first || it->first >= last) {
            it->second->Destroy();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t row = first; row < last; ++row)
        if (!m_rows.count(row))
            m_rows[row] = makeRow(row);
    if (m_noMatchText)
        m_noMatchText->gameObject()->SetActive(m_shown.empty());
}

GameObject *Dropdown::makeRow(size_t row)
{
    GameObject *content = m_scroll->content();
    const qreal width = content->size().width();
    const qreal rowHeight = m_rowHeight, padding = m_padding;
    // From here on, row gives the place in the list, and i the option shown there.
    const int i = m_shown[row];
    GameObject *item = GameObject::Create(QStringLiteral("Item%1").arg(i), content);
    item->SetRect({width - 2 * padding, rowHeight});
    // Measured from the content's top edge to the row's centre: row 0 lies at -0.5 row heights,
    // row 3 at -3.5.
    item->SetLocalPosition({0, -rowHeight * (qreal(row) + 0.5)});
    const bool chosen = i == m_value;
    auto *back = item->AddComponent<VectorShape>(ShapeType::Rectangle, chosen ? UiTheme::accentSoft() : Color::clear());
    back->SetRoundness(std::min<qreal>(rowHeight / 2, 22));
    auto *button = item->AddComponent<Button>();
    button->SetTargetGraphic(back);
    button->SetTints(Color::white(), UiTheme::pressedTint(), UiTheme::disabledTint());
    button->AddListener([this, i] {
        // Closed before the listeners run, so a handler that replaces the options or opens the
        // list again does not meet the old one.
        Hide();
        SetValue(i);
    });
    GameObject *label = GameObject::Create(QStringLiteral("Label"), item);
    label->SetRect({width - 2 * padding - 2 * rowHeight * 0.3, rowHeight});
    auto *text = label->AddComponent<Text>(m_options[i], m_itemFont);
    text->SetWrap(false);
    text->SetBold(chosen);
    text->SetColor(chosen ? UiTheme::accent() : UiTheme::text());
    return item;
}

// Only forgets the list and destroys nothing, which lets both Hide and the blocker's OnDestroy use
// it.
void Dropdown::listGone()
{
    m_list = nullptr;
    m_filter = nullptr;
    m_scroll = nullptr;
    m_noMatchText = nullptr;
    m_panel = nullptr;
    m_shown.clear();
    m_rows.clear();
}

void Dropdown::Hide()
{
    if (!m_list)
        return;
    // Kept aside because listGone clears m_list.
    GameObject *list = m_list;
    listGone();
    if (auto *blocker = list->Find(QStringLiteral("Blocker")))
        if (auto *b = blocker->GetComponent<DropdownBlocker>())
            b->Forget();
    list->Destroy();
    // Gives the outline its closed colour again.
    layout();
}

} // namespace relmap
