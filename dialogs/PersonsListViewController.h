#pragma once

#include "dialogs/PersonListModel.h"
#include "engine/Component.h"

#include <QPointF>

#include <functional>
#include <map>
#include <vector>

namespace relmap {

class GameObject;
class PersonController;
class ScrollView;

// The person list of the relation and group dialogs: one row per person ("ListViewItem" with
// "Button/Text", "CheckImage" and the arrow choice "LineArrow"), tapped to tick. Sits on a scroll
// view whose content is _content. Only the rows in view plus a margin exist; ticks and arrow choices
// live in the model, so a list of thousands opens and scrolls as fast as a short one.
class PersonsListViewController : public Component
{
public:
    static constexpr float kDefaultItemHight = 32.0f;
    static constexpr int kMarginRows = 2;
    // A new row below the content, placed where the first row goes.
    using ItemTemplate = std::function<GameObject *(GameObject *content)>;

    GameObject *_content = nullptr;
    ItemTemplate itemTemplate;
    float _itemHight = kDefaultItemHight;
    // Shown, with a fitting text, while no row is: no persons at all, or none matching the filter.
    GameObject *_emptyNote = nullptr;

    // persons in list order; the ids in selectedIDs show ticked. Clears the filter, hides the arrow
    // choices and scrolls to the top.
    void UpdateListView(const std::vector<PersonController *> &persons, const QStringList &selectedIDs);
    void UpdateListView(std::vector<PersonListModel::Entry> persons, const QStringList &selectedIDs);

    void SetFilter(const QString &text);
    // Shows or hides every row's arrow choice.
    void SetArrowsShown(bool shown);
    bool arrowsShown() const { return m_arrowsShown; }
    // The arrow choice of the first person with that id (nothing for an unknown id).
    void SetArrow(const QString &personID, ArrowType arrow);

    const PersonListModel &model() const { return m_model; }
    QStringList TickedIDs() const { return m_model.TickedIDs(); }
    std::vector<RelationPerson> TickedEnds() const { return m_model.TickedEnds(); }

    // Ticks or unticks the person of a row.
    void ToggleRow(GameObject *row);
    // The row showing the n-th shown person, when it exists.
    GameObject *rowAt(int shownRow) const;
    // Every row object made so far, shown or kept for reuse.
    int rowObjectCount() const { return int(m_live.size() + m_spare.size()); }

    void Start() override;

private:
    ScrollView *scroll();
    void relayout(bool toTop);
    void layoutRows(QPointF offset);
    void fill(GameObject *row, int shownRow);
    GameObject *takeRow();

    PersonListModel m_model;
    bool m_arrowsShown = false;
    bool m_hooked = false;
    std::map<int, GameObject *> m_live; // by shown row
    std::vector<GameObject *> m_spare;
    QPointF m_rowOrigin;
    bool m_originKnown = false;
    int m_firstLive = 0, m_endLive = 0;
};

} // namespace relmap
