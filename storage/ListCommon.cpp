/*
 * Keeps one in-memory list of the store's entries, filled through SaveDiagramHelper on first load,
 * then searched and changed by identifier.
 */
#include "storage/ListCommon.h"

#include "storage/SaveDiagramHelper.h"

#include <algorithm>

namespace relmap {

bool ListCommon::LoadDiagrams()
{
    if (_Diagrams)
        return true;
    DiagramList diagrams;
    const bool ok = SaveDiagramHelper::LoadDiagram(diagrams);
    _Diagrams = std::move(diagrams);
    return ok;
}

DiagramPtr ListCommon::FindDiagram(const QString &id)
{
    if (!_Diagrams)
        return nullptr;
    const auto it =
        std::find_if(_Diagrams->begin(), _Diagrams->end(), [&](const DiagramPtr &d) { return d->ID == id; });
    // With duplicate identifiers the first entry in list order is returned.
    return it == _Diagrams->end() ? nullptr : *it;
}

void ListCommon::ReplaceDiagraOfSameDiagramId(DiagramPtr diagram)
{
    // An emplaced list counts as loaded, so LoadDiagrams afterwards returns true without reading
    // the store.
    if (!_Diagrams)
        _Diagrams.emplace();
    const auto it = std::find_if(_Diagrams->begin(), _Diagrams->end(),
                                 [&](const DiagramPtr &d) { return d->ID == diagram->ID; });
    if (it == _Diagrams->end())
        _Diagrams->push_back(std::move(diagram));
    else
        *it = std::move(diagram);
}

void ListCommon::Reset()
{
    // With the list absent again, the next LoadDiagrams reads the store anew.
    _Diagrams.reset();
    SaveDiagramHelper::ResetForTests();
}

} // namespace relmap
