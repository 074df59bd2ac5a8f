/*
 * Shows a long list of diagrams with a small set of reusable row objects. Dragging, the wheel and
 * the per-frame step change the scroller's offset; applyScroll then moves _content and layoutRows
 * matches the rows to the visible range. Each row object is either in m_live under its diagram
 * index or hidden in m_spare, and m_range remembers the last range laid out. Code that changes
 * m_diagrams has to update the content height and the scroll extent and reset m_range before
 * applying the scroll.
 */
#include "list/DiagramListViewController.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "list/DiagramListViewItemController.h"

namespace relmap {

DiagramListViewController::DiagramListViewController(std::shared_ptr<ListScreenServices> services,
                                                     RowTemplate rowTemplate)
    : m_services(std::move(services)), m_rowTemplate(std::move(rowTemplate))
{
}

qreal DiagramListViewController::viewportHeight() const
{
    return gameObject()->size().height();
}

// Climbs to the root canvas to learn how many canvas units one screen pixel covers: a scale factor
// of 2 gives 0.5. Without a root canvas, or with a factor that is not positive, it is 1.
qreal DiagramListViewController::screenToCanvas() const
{
    for (GameObject *o = gameObject(); o; o = o->parent())
        if (auto *canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
            return canvas->scaleFactor() > 0 ? 1.0 / canvas->scaleFactor() : 1.0;
    return 1.0;
}

GameObject *DiagramListViewController::rowAt(int index) const
{
    const auto it = m_live.find(index);
    return it == m_live.end() ? nullptr : it->second;
}

void DiagramListViewController::UpdateListView(const DiagramList &diagarms, GalleryListType type)
{
    m_diagrams = diagarms;
    m_type = type;
    // All rows are retired first, since a row kept under its old index would go on showing a
    // diagram of the previous list.
    for (auto &[index, row] : m_live) {
        row->SetActive(false);
        m_spare.push_back(row);
    }
    m_live.clear();
    m_range = {};
    if (_content)
        _content->SetSize({_content->size().width(), qreal(_itemHight) * qreal(m_diagrams.size())});
    if (_emptyNote)
        _emptyNote->SetActive(m_diagrams.empty());
    // The insets belong to the scroll extent but not to the content: 30 rows of 200 with an inset
    // of 50 make a content of 6000 and an extent of 6100.
    m_scroller.SetExtent(qreal(_itemHight) * qreal(m_diagrams.size()) + 2 * _topInset, viewportHeight());
    m_scroller.JumpTo(0);
    applyScroll();
}

void DiagramListViewController::AppendDiagrams(const DiagramList &more)
{
    if (more.empty())
        return;
    m_diagrams.insert(m_diagrams.end(), more.begin(), more.end());
    if (_content)
        _content->SetSize({_content->size().width(), qreal(_itemHight) * qreal(m_diagrams.size())});
    if (_emptyNote)
        _emptyNote->SetActive(false);
    m_scroller.SetExtent(qreal(_itemHight) * qreal(m_diagrams.size()) + 2 * _topInset, viewportHeight());
    // Live rows keep their indexes, as diagrams are added behind them. The reset takes layoutRows
    // past its early return, so the distance to the end is checked again for the longer list even
    // if the same rows stay in view.
    m_range = {};
    applyScroll();
}

void DiagramListViewController::ToggleEditMode()
{
    m_editMode = !m_editMode;
    for (auto &[index, row] : m_live)
        if (auto *item = row->GetComponent<DiagramListViewItemController>())
            item->SetEditMode(m_editMode);
}

void DiagramListViewController::applyScroll()
{
    // At offset 0 the content sits _topInset below its normal place, which leaves the room above
    // the first row.
    if (_content)
        _content->SetLocalPosition({_content->localPosition().x(), m_scroller.offset() - _topInset});
    layoutRows();
}

GameObject *DiagramListViewController::takeRow()
{
    if (!m_spare.empty()) {
        GameObject *row = m_spare.back();
        m_spare.pop_back();
        row->SetActive(true);
        return row;
    }
    return m_rowTemplate ? m_rowTemplate(_content) : nullptr;
}

void DiagramListViewController::layoutRows()
{
    if (!_content)
        return;
    const RowRange range = ListRecycler::VisibleRows(m_scroller.offset() - _topInset, viewportHeight(),
                                                     _itemHight, int(m_diagrams.size()));
    // The count is compared too, because a pass that ran out of rows leaves m_live short and must
    // be tried again.
    if (range == m_range && int(m_live.size()) == range.size())
        return;
    // Rows out of range are released before new ones are requested, so the second loop can reuse
    // them instead of building more.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (range.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->SetActive(false);
        m_spare.push_back(it->second);
        it = m_live.erase(it);
    }
    for (int i = range.first; i < range.last; ++i) {
        if (m_live.count(i))
            continue;
        GameObject *row = takeRow();
        if (!row)
            break;
        m_live[i] = row;
        // Rows hang downwards from the top of the content: with a height of 200, row 3 stands at y
        // -600.
        row->SetLocalPosition({0, -qreal(_itemHight) * i});
        if (auto *item = row->GetComponent<DiagramListViewItemController>()) {
            item->SetServices(m_services);
            item->UpdateItem(_content, m_diagrams[size_t(i)], _itemHight, m_type);
            item->SetEditMode(m_editMode);
        }
    }
    // Stored before the callback, which may append diagrams and so enter this method again. With
    // 30 diagrams and kNearEndRows at 6, the callback runs once range.last reaches 24.
    m_range = range;
    if (_onNearEnd && range.last + kNearEndRows >= int(m_diagrams.size()))
        _onNearEnd();
}

void DiagramListViewController::Update()
{
    // Unscaled time keeps the list moving at its own pace whatever the engine's time scale is.
    if (m_scroller.Step(Time::unscaledDeltaTime()))
        applyScroll();
}

void DiagramListViewController::OnBeginDrag(const PointerEventData &)
{
    m_scroller.BeginDrag();
}

void DiagramListViewController::OnDrag(const PointerEventData &e)
{
    // The pointer's delta is in screen pixels, while the scroller counts canvas units.
    m_scroller.Drag(e.delta.y() * screenToCanvas());
    applyScroll();
}

void DiagramListViewController::OnEndDrag(const PointerEventData &)
{
    m_scroller.EndDrag();
}

void DiagramListViewController::OnScroll(const PointerEventData &e)
{
    m_scroller.Scroll(e.scrollDelta.y());
    applyScroll();
}

} // namespace relmap
