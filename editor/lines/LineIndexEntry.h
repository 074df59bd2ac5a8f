#pragma once

#include "editor/lines/LineIndex.h"
#include "engine/Component.h"

#include <memory>

namespace relmap::LineControler {

// Rides on an indexed line and takes it out of its index when the line is freed, so the index never
// holds a freed object. The index may be gone first (its screen closing): then there is nothing to do.
class LineIndexEntry : public Component
{
public:
    LineIndexEntry(std::weak_ptr<LineIndex::Tables> tables, long long serial)
        : m_tables(std::move(tables)), m_serial(serial)
    {
    }
    long long serial() const { return m_serial; }
    // Filed anew, in these tables or fresh ones.
    void Rebind(std::weak_ptr<LineIndex::Tables> tables, long long serial)
    {
        m_tables = std::move(tables);
        m_serial = serial;
    }
    void OnDestroy() override;

private:
    std::weak_ptr<LineIndex::Tables> m_tables;
    long long m_serial;
};

} // namespace relmap::LineControler
