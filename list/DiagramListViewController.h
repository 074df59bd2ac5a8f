#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "list/GalleryListType.h"
#include "list/ListRecycler.h"
#include "list/ListScroller.h"
#include "model/Diagram.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace relmap {

class GameObject;
class ListScreenServices;

// A scrolling list of diagrams, one row each, on the list and gallery screens. The object's rect is
// the viewport; _content holds the rows, as tall as all of them together, and moves as the list
// scrolls. Only the rows in view plus a margin exist: rows that leave it are kept hidden and filled
// again with the diagram coming into view, so a list of thousands costs a few dozen rows.
class DiagramListViewController : public Component, public PointerHandler
{
public:
    static constexpr float kDefaultItemHight = 200.0f;
    // A new row below the given parent; its root carries a DiagramListViewItemController.
    using RowTemplate = std::function<GameObject *(GameObject *parent)>;

    DiagramListViewController(std::shared_ptr<ListScreenServices> services, RowTemplate rowTemplate);

    GameObject *_content = nullptr;
    float _itemHight = kDefaultItemHight;
    // Shown while the list is empty (optional).
    GameObject *_emptyNote = nullptr;
    // Room above the first row and below the last, inside the viewport.
    qreal _topInset = 0;

    // Shows these diagrams from the top, in their order.
    void UpdateListView(const DiagramList &diagarms, GalleryListType type);
    // Adds diagrams at the end, keeping the place in the list (the gallery's next page).
    void AppendDiagrams(const DiagramList &more);
    // Told when the rows in view come within kNearEndRows of the end (the gallery reads on then).
    static constexpr int kNearEndRows = 6;
    std::function<void()> _onNearEnd;

    // Shows or hides the delete and copy buttons on every row, also those filled later.
    void ToggleEditMode();
    bool editMode() const { return m_editMode; }

    const DiagramList &diagrams() const { return m_diagrams; }
    GalleryListType type() const { return m_type; }
    ListScroller &scroller() { return m_scroller; }
    RowRange liveRange() const { return m_range; }
    // The row showing diagram index i, when it exists.
    GameObject *rowAt(int index) const;
    // Every row object made so far, shown or kept for reuse.
    int rowObjectCount() const { return int(m_live.size() + m_spare.size()); }

    void Update() override;

    bool WantsPress() const override { return false; }
    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData &) override;
    void OnDrag(const PointerEventData &e) override;
    void OnEndDrag(const PointerEventData &) override;
    void OnScroll(const PointerEventData &e) override;

private:
    qreal viewportHeight() const;
    qreal screenToCanvas() const;
    void applyScroll();
    void layoutRows();
    GameObject *takeRow();

    std::shared_ptr<ListScreenServices> m_services;
    RowTemplate m_rowTemplate;
    DiagramList m_diagrams;
    GalleryListType m_type = GalleryListType::NomalDiagramList;
    bool m_editMode = false;
    ListScroller m_scroller;
    RowRange m_range;
    std::map<int, GameObject *> m_live;
    std::vector<GameObject *> m_spare;
};

} // namespace relmap
