/*
 * Shows a long person list with few row objects: rows exist for the part in view plus a margin,
 * and those that scroll out are reused. Ticks, arrows and the filter live in m_model, so they
 * outlast the rows that display them. New data or a new filter goes through relayout, which drops
 * the current rows and calls layoutRows; scrolling calls layoutRows directly. Two numberings are
 * in play: m_live is keyed by position among the shown rows, while PersonListItem::index is the
 * entry's place in the unfiltered model.
 */
#include "dialogs/PersonsListViewController.h"

#include "dialogs/DialogLook.h"
#include "dialogs/PersonListItem.h"
#include "editor/PersonController.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "platform/Localization.h"

#include <algorithm>
#include <cmath>

namespace relmap {

void MenuRelationListViewItem::OnClick()
{
    GameObject *row = gameObject()->parent();
    auto *item = row ? row->GetComponent<PersonListItem>() : nullptr;
    if (item && item->list)
        item->list->ToggleRow(row);
}

void PersonsListViewController::Start()
{
    scroll();
}

ScrollView *PersonsListViewController::scroll()
{
    auto *view = GetComponent<ScrollView>();
    // The listener is added once, however often this is called. Both Start and relayout come
    // through here, so the list also works when it is filled before Start has run.
    if (view && !m_hooked) {
        m_hooked = true;
        view->AddScrolledListener([this](QPointF offset) { layoutRows(offset); });
    }
    return view;
}

void PersonsListViewController::UpdateListView(const std::vector<PersonController *> &persons,
                                               const QStringList &selectedIDs)
{
    std::vector<PersonListModel::Entry> entries;
    entries.reserve(persons.size());
    for (const PersonController *p : persons)
        if (p)
            entries.push_back({p->person().ID, p->person().Name});
    UpdateListView(std::move(entries), selectedIDs);
}

void PersonsListViewController::UpdateListView(std::vector<PersonListModel::Entry> persons,
                                               const QStringList &selectedIDs)
{
    m_model.Reset(std::move(persons), selectedIDs);
    // Arrows start hidden for each new set of persons. The flag must be reset before relayout,
    // because fill reads it for each row.
    m_arrowsShown = false;
    relayout(true);
}

void PersonsListViewController::SetFilter(const QString &text)
{
    if (text == m_model.filter())
        return;
    m_model.SetFilter(text);
    relayout(true);
}

void PersonsListViewController::SetArrowsShown(bool shown)
{
    // The flag serves rows filled later; the loop brings those already on screen into line.
    m_arrowsShown = shown;
    for (auto &[row, o] : m_live)
        if (GameObject *arrow = o->Find(QStringLiteral("LineArrow")))
            arrow->SetActive(shown);
}

void PersonsListViewController::SetArrow(const QString &personID, ArrowType arrow)
{
    const int index = m_model.IndexOf(personID);
    if (index < 0)
        return;
    m_model.SetArrow(index, arrow);
    // A person hidden by the filter or scrolled out has no live row. The model keeps the arrow,
    // and fill shows it when the row appears.
    for (auto &[row, o] : m_live)
        if (m_model.shownIndex(row) == index)
            fill(o, row);
}

void PersonsListViewController::ToggleRow(GameObject *row)
{
    auto *item = row ? row->GetComponent<PersonListItem>() : nullptr;
    if (!item || item->index < 0 || item->index >= m_model.count())
        return;
    m_model.Toggle(item->index);
    if (GameObject *check = row->Find(QStringLiteral("CheckImage")))
        check->SetActive(m_model.entry(item->index).ticked);
}

GameObject *PersonsListViewController::rowAt(int shownRow) const
{
    const auto it = m_live.find(shownRow);
    return it == m_live.end() ? nullptr : it->second;
}

void PersonsListViewController::relayout(bool toTop)
{
    // Each live row is given up, since after a filter the same position may stand for another
    // person. Rows left in m_live would be skipped by layoutRows and keep their old text.
    for (auto &[row, o] : m_live) {
        o->SetActive(false);
        m_spare.push_back(o);
    }
    m_live.clear();
    m_firstLive = m_endLive = 0;
    const int shown = m_model.shownCount();
    if (_content)
        _content->SetSize({_content->size().width(), qreal(_itemHight) * shown});
    if (_emptyNote) {
        _emptyNote->SetActive(shown == 0);
        if (auto *text = _emptyNote->GetComponent<Text>())
            text->SetText(Localization::Text(m_model.count() == 0 ? QStringLiteral("PersonListEmpty")
                                                                  : QStringLiteral("PersonListNoMatch")));
    }
    ScrollView *view = scroll();
    if (view && toTop) {
        view->StopMovement();
        view->SetOffset({0, 0});
    }
    // Called explicitly so that rows appear without any scrolling. If they are already in place,
    // the range check in layoutRows returns early.
    layoutRows(view ? view->offset() : QPointF());
}

void PersonsListViewController::layoutRows(QPointF offset)
{
    if (!_content || _itemHight <= 0)
        return;
    ScrollView *view = GetComponent<ScrollView>();
    const qreal viewport = view ? view->viewportSize().height() : gameObject()->size().height();
    const int shown = m_model.shownCount();
    // With rows 110 high, an offset of 330 and a viewport of 500, rows 3 up to but not including 8
    // are in view, before the margin widens this on both sides. Clamping keeps the range inside
    // the list when the scroll runs past either end.
    const int first = std::clamp(int(std::floor(offset.y() / _itemHight)) - kMarginRows, 0, shown);
    const int end =
        std::clamp(int(std::ceil((offset.y() + viewport) / _itemHight)) + kMarginRows, first, shown);
    // The size comparison matters when an earlier pass could not make all its rows: the range is
    // then the same but the rows are missing, so another try is made.
    if (first == m_firstLive && end == m_endLive && int(m_live.size()) == end - first)
        return;
    // Rows leaving the range are released before new ones are taken, so the loop below can reuse
    // them at once.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it->first >= first && it->first < end) {
            ++it;
            continue;
        }
        it->second->SetActive(false);
        m_spare.push_back(it->second);
        it = m_live.erase(it);
    }
    for (int row = first; row < end; ++row) {
        if (m_live.count(row))
            continue;
        GameObject *o = takeRow();
        if (!o)
            break;
        m_live[row] = o;
        fill(o, row);
    }
    m_firstLive = first;
    m_endLive = end;
}

GameObject *PersonsListViewController::takeRow()
{
    if (!m_spare.empty()) {
        GameObject *row = m_spare.back();
        m_spare.pop_back();
        row->SetActive(true);
        return row;
    }
    if (!itemTemplate)
        return nullptr;
    GameObject *row = itemTemplate(_content);
    if (!row)
        return nullptr;
    // The first row made tells where the top row belongs. It must be read before fill moves the
    // row.
    if (!m_originKnown) {
        m_rowOrigin = row->localPosition();
        m_originKnown = true;
    }
    auto *item = row->GetComponent<PersonListItem>();
    if (!item)
        item = row->AddComponent<PersonListItem>();
    item->list = this;
    // A row gets its listener once but stands for many persons over time, so the index is read
    // when the choice is made, not when the listener is added.
    if (auto *arrow = DialogLook::ComponentAt<Dropdown>(row, "LineArrow"))
        arrow->AddListener([this, item](int value) {
            if (item->index >= 0)
                m_model.SetArrow(item->index, ArrowType(value));
        });
    return row;
}

void PersonsListViewController::fill(GameObject *row, int shownRow)
{
    const int index = m_model.shownIndex(shownRow);
    const PersonListModel::Entry &e = m_model.entry(index);
    // Rows go downwards as y falls: with the origin at -55 and a height of 110, shown row 3 lies
    // at -385.
    row->SetLocalPosition(m_rowOrigin - QPointF(0, qreal(_itemHight) * shownRow));
    auto *item = row->GetComponent<PersonListItem>();
    item->index = index;
    item->item.ID = e.ID;
    item->item.Name = e.Name;
    if (auto *label = DialogLook::ComponentAt<Text>(row, "Button/Text"))
        label->SetText(e.Name);
    if (GameObject *check = row->Find(QStringLiteral("CheckImage")))
        check->SetActive(e.ticked);
    if (GameObject *arrow = row->Find(QStringLiteral("LineArrow"))) {
        arrow->SetActive(m_arrowsShown);
        if (auto *choice = arrow->GetComponent<Dropdown>())
            choice->SetValueWithoutNotify(int(e.arrow));
    }
}

} // namespace relmap
