#pragma once

#include <QString>

#include <utility>

namespace relmap {

// The store's entry the editor is to open, and whether the user just created it (the editor then
// opens its settings first).
struct DiagramOpening
{
    QString diagramID;
    bool isNew = false;
};

// Hands an opening from the screen that asks for the editor to the editor's screen as it is built.
// The app makes one and gives it to both; each request is taken once, so a later load of the editor
// without a new request opens nothing rather than the last diagram again.
class DiagramOpener
{
public:
    void Request(DiagramOpening opening) { m_pending = std::move(opening); }
    const DiagramOpening &Pending() const { return m_pending; }
    DiagramOpening Take() { return std::exchange(m_pending, {}); }

private:
    DiagramOpening m_pending;
};

} // namespace relmap
