#pragma once

#include "model/Diagram.h"

#include <QString>

#include <optional>

namespace relmap {

// The store's entries as loaded for the life of the process; which one the editor opens travels in a
// DiagramOpening.
class ListCommon
{
public:
    // Absent until first loaded; then changed only in memory, each change followed by a save.
    static inline std::optional<DiagramList> _Diagrams;

    // Loads the store once per process; later calls return true without reading it, even after a
    // failed first load (whose readable entries are kept).
    static bool LoadDiagrams();
    static DiagramPtr FindDiagram(const QString &id);
    // Replaces the first entry with the same identifier in place, or appends.
    static void ReplaceDiagraOfSameDiagramId(DiagramPtr diagram);

    static void Reset();
};

} // namespace relmap
