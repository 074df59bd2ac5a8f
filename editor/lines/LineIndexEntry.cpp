/*
 * Takes a freed line out of its index while the shared tables still exist.
 */
#include "editor/lines/LineIndexEntry.h"

namespace relmap::LineControler {

void LineIndexEntry::OnDestroy()
{
    if (const std::shared_ptr<LineIndex::Tables> tables = m_tables.lock())
        LineIndex::Freed(*tables, gameObject(), m_serial);
}

} // namespace relmap::LineControler
