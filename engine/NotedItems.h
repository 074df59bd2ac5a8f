#pragma once

#include <QtGlobal>

#include <vector>

namespace relmap {

// Items noted once each until taken, in the order noted. An item keeps its own slot, -1 while it is
// not noted, so noting it again costs nothing and its destructor can leave its place empty.
template <typename T> class NotedItems
{
public:
    void Note(T *item, qsizetype &slot)
    {
        if (slot >= 0)
            return;
        slot = qsizetype(m_items.size());
        m_items.push_back({item, &slot});
    }
    // From the item's destructor.
    void Forget(qsizetype slot)
    {
        if (slot >= 0)
            m_items[size_t(slot)] = {};
    }
    // The items noted and not forgotten, their slots back to -1; the list starts anew.
    std::vector<T *> Take()
    {
        std::vector<Entry> entries;
        entries.swap(m_items);
        std::vector<T *> out;
        out.reserve(entries.size());
        for (const Entry &e : entries)
            if (e.item) {
                *e.slot = -1;
                out.push_back(e.item);
            }
        return out;
    }

private:
    struct Entry
    {
        T *item = nullptr;
        qsizetype *slot = nullptr;
    };
    std::vector<Entry> m_items;
};

} // namespace relmap
