/*
 * Keeps the persons in one vector and the filter's outcome as a second vector of indexes into it,
 * so hiding a person touches neither tick nor arrow. Reset replaces both, while SetFilter rebuilds
 * only the indexes. The setters and the ticked lists work on entry indexes, not on shown row
 * numbers.
 */
#include "dialogs/PersonListModel.h"

#include <QSet>

#include <numeric>

namespace relmap {

void PersonListModel::Reset(std::vector<Entry> persons, const QStringList &selectedIDs)
{
    const QSet<QString> selected(selectedIDs.begin(), selectedIDs.end());
    m_entries = std::move(persons);
    for (Entry &e : m_entries)
        e.ticked = selected.contains(e.ID);
    m_foldedNames.clear();
    m_filter.clear();
    m_shown.resize(m_entries.size());
    std::iota(m_shown.begin(), m_shown.end(), 0);
}

// Compatibility normalization turns a full-width Ａ into A and case folding then makes it a, so all
// three spellings compare equal.
QString PersonListModel::folded(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

void PersonListModel::SetFilter(const QString &text)
{
    // The raw text is kept for filter(), while blanks alone count as no filter.
    m_filter = text;
    const QString needle = folded(text.trimmed());
    m_shown.clear();
    if (needle.isEmpty()) {
        m_shown.resize(m_entries.size());
        std::iota(m_shown.begin(), m_shown.end(), 0);
        return;
    }
    // Reset empties this cache, so the sizes differ on the first filter after it and the names are
    // folded once; later filters reuse them.
    if (m_foldedNames.size() != m_entries.size()) {
        m_foldedNames.clear();
        m_foldedNames.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            m_foldedNames.push_back(folded(e.Name));
    }
    for (int i = 0; i < count(); ++i)
        if (m_foldedNames[size_t(i)].contains(needle))
            m_shown.push_back(i);
}

void PersonListModel::SetTicked(int index, bool ticked)
{
    if (index >= 0 && index < count())
        m_entries[size_t(index)].ticked = ticked;
}

void PersonListModel::SetArrow(int index, ArrowType arrow)
{
    if (index >= 0 && index < count())
        m_entries[size_t(index)].arrow = arrow;
}

int PersonListModel::IndexOf(const QString &id) const
{
    for (int i = 0; i < count(); ++i)
        if (m_entries[size_t(i)].ID == id)
            return i;
    return -1;
}

QStringList PersonListModel::TickedIDs() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.ticked)
            out << e.ID;
    return out;
}

std::vector<RelationPerson> PersonListModel::TickedEnds() const
{
    std::vector<RelationPerson> out;
    for (const Entry &e : m_entries)
        if (e.ticked)
            out.push_back({e.ID, e.arrow});
    return out;
}

} // namespace relmap
