/*
 * Builds the objects of the person list and wires them together; filling in persons is left to the
 * controller that Build returns. Typing in the filter field goes to that controller, which calls
 * itemTemplate whenever it needs another row. The controller finds a row's parts by object name,
 * so the names given here and the paths looked up there must agree.
 */
#include "dialogs/PersonListView.h"

#include "dialogs/DialogLook.h"
#include "dialogs/PersonListItem.h"
#include "dialogs/PersonsListViewController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap {

namespace {
using namespace DialogLook;
constexpr qreal kFilterHeight = 96;
constexpr qreal kGap = 20;
} // namespace

// Children are centred at -h / 2, so the row's origin is its top edge. Tick and arrow choice start
// hidden and the label empty until the controller fills the row.
GameObject *PersonListView::MakeItem(GameObject *content, float itemHeight)
{
    const qreal width = content->size().width();
    const qreal h = itemHeight;
    GameObject *row = GameObject::Create(QStringLiteral("ListViewItem"), content);
    row->SetTag(QStringLiteral("ListViewItem"));
    row->SetRect({width, h}, {0.5, 1.0});
    row->SetLocalPosition({0, 0});
    row->AddComponent<PersonListItem>();

    // The row's body is the button; the label, the tick and the arrow choice sit on it.
    GameObject *button = Place(QStringLiteral("Button"), row, {width, h - 8}, {0, -h / 2});
    auto *back = button->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    back->SetRoundness(18);
    back->SetOutline(UiTheme::border(), 2);
    auto *tap = button->AddComponent<Button>();
    tap->SetTargetGraphic(back);
    auto *menu = button->AddComponent<MenuRelationListViewItem>();
    tap->AddListener([menu] { menu->OnClick(); });
    // For a width of 1000 the label is 580 wide around -90, from -380 to 200, which leaves room
    // for the tick around -440 and the arrow choice from 220 to 480.
    Text *label = Label(QStringLiteral("Text"), button, QString(), {width - 420, h - 16},
                        {-width / 2 + 120 + (width - 420) / 2, 0}, 38, UiTheme::text(), false,
                        Qt::AlignLeft | Qt::AlignVCenter);
    label->SetFitWidth(true, 24);

    const QPointF tick(-width / 2 + 60, -h / 2);
    auto *box = Place(QStringLiteral("Box"), row, {56, 56}, tick)
                    ->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    box->SetRoundness(14);
    box->SetOutline(UiTheme::textSoft(), 4);
    // Lets a tap on the tick box through to the button beneath it.
    box->SetRaycastTarget(false);
    GameObject *check = Place(QStringLiteral("CheckImage"), row, {56, 56}, tick);
    auto *mark = check->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::accent());
    mark->SetRoundness(14);
    mark->SetRaycastTarget(false);
    Label(QStringLiteral("Mark"), check, QStringLiteral("✓"), {56, 56}, {0, 0}, 44, Color::white(), true);
    check->SetActive(false);

    // The position in this list is the stored value: the controller casts the chosen index to
    // ArrowType and back, so the order must follow that enum.
    const QStringList arrows{
        Localization::Text(QStringLiteral("ArrowNothing")), Localization::Text(QStringLiteral("ArrowStart")),
        Localization::Text(QStringLiteral("ArrowEnd")), Localization::Text(QStringLiteral("ArrowBoth"))};
    GameObject *arrow = Place(QStringLiteral("LineArrow"), row, {260, h - 30}, {width / 2 - 150, -h / 2});
    arrow->AddComponent<Dropdown>(arrows)->SetFontSize(34);
    arrow->SetActive(false);
    return row;
}

PersonsListViewController *PersonListView::Build(GameObject *parent, QSizeF size, QPointF position,
                                                 float itemHeight)
{
    GameObject *root = Place(QStringLiteral("PersonList"), parent, size, position);
    auto *filter = Place(QStringLiteral("Filter"), root, {size.width(), kFilterHeight},
                         {0, size.height() / 2 - kFilterHeight / 2})
                       ->AddComponent<TextInput>();
    filter->SetFontSize(38);
    filter->SetPlaceholder(Localization::Text(QStringLiteral("PersonListFilter")));

    // With a height of 1000 the filter spans 500 down to 404 and the list, 884 high around -58,
    // spans 384 down to -500, leaving the gap of 20.
    const QSizeF listSize(size.width(), size.height() - kFilterHeight - kGap);
    GameObject *frame = Place(QStringLiteral("Frame"), root, listSize, {0, -(kFilterHeight + kGap) / 2});
    auto *backdrop = frame->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::page());
    backdrop->SetRoundness(20);
    backdrop->SetRaycastTarget(false);
    backdrop->SetCachedWhole(true);
    ScrollView *view = ScrollView::Build(root, QStringLiteral("Scroll"), listSize, 0);
    view->gameObject()->SetLocalPosition(frame->localPosition());
    view->SetAxes(false, true);

    // The controller looks for its ScrollView on its own object, so it has to be added to the
    // view's object and not to root.
    auto *list = view->gameObject()->AddComponent<PersonsListViewController>();
    list->_content = view->content();
    list->_itemHight = itemHeight;
    // Rows are made with the same height that the controller uses as its step, so they neither
    // overlap nor drift apart.
    list->itemTemplate = [itemHeight](GameObject *content) { return MakeItem(content, itemHeight); };
    Text *empty = Label(QStringLiteral("Empty"), root, QString(), {listSize.width() - 80, 200},
                        frame->localPosition(), 36, UiTheme::textSoft());
    empty->SetWrap(true);
    list->_emptyNote = empty->gameObject();
    filter->AddValueChangedListener([list](const QString &text) { list->SetFilter(text); });
    return list;
}

} // namespace relmap
