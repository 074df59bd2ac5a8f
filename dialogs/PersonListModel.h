#pragma once

#include "model/Enumerations.h"
#include "model/RelationPerson.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace relmap {

// What the person list shows, kept apart from its rows: every person in list order with its tick and
// its arrow choice, and the filter that narrows which of them are shown. Rows only exist for what is
// in view, so the dialogs read the ticked persons from here.
class PersonListModel
{
public:
    struct Entry
    {
        QString ID;
        QString Name;
        bool ticked = false;
        relmap::ArrowType arrow = relmap::ArrowType::Nothing;
    };

    // Every person in list order; those whose id is among selectedIDs ticked. Clears the filter.
    void Reset(std::vector<Entry> persons, const QStringList &selectedIDs);

    int count() const { return int(m_entries.size()); }
    const Entry &entry(int index) const { return m_entries[size_t(index)]; }

    // Shows only the persons whose name holds the text (either case, full- and half-width alike);
    // an empty text shows everyone. Ticks of the persons it hides are kept.
    void SetFilter(const QString &text);
    const QString &filter() const { return m_filter; }
    int shownCount() const { return int(m_shown.size()); }
    // The entry index of the n-th shown row.
    int shownIndex(int row) const { return m_shown[size_t(row)]; }

    void SetTicked(int index, bool ticked);
    void Toggle(int index) { SetTicked(index, !entry(index).ticked); }
    void SetArrow(int index, relmap::ArrowType arrow);
    // The first entry with that id, or -1.
    int IndexOf(const QString &id) const;

    // The ticked persons in list order, shown or not.
    QStringList TickedIDs() const;
    std::vector<RelationPerson> TickedEnds() const;

private:
    static QString folded(const QString &text);

    std::vector<Entry> m_entries;
    std::vector<int> m_shown;
    std::vector<QString> m_foldedNames; // made on the first filter
    QString m_filter;
};

} // namespace relmap
