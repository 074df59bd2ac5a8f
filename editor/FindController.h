#pragma once

#include "engine/Component.h"
#include "model/DiagramFind.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <vector>

namespace relmap {

class Common;
class GameObject;
class TextInput;

// The find field over the canvas (Ctrl+F or the header's find button): every keystroke finds the
// persons, relations and groups whose texts hold what is typed, marks them all, and shows the current
// one selected in the middle of the view at a zoom where it reads. Enter or Down steps to the next
// match, Shift+Enter or Up to the one before; Escape closes the field and leaves the current match
// selected.
class FindController : public Component
{
public:
    ~FindController() override;
    void Start() override;
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const;
    // To the next (+1) or the previous (-1) match, round the ends.
    void Step(int by);

    const std::vector<FindHit> &hits() const { return m_hits; }
    int current() const { return m_current; }

private:
    void bind();
    void search(const QString &query);
    void showCurrent();
    void showCount();
    void clearMarks();
    void remark();
    GameObject *markedPart(const FindHit &hit) const;
    GameObject *nodeOf(const FindHit &hit) const;

    Common *_common = nullptr;
    GameObject *_bar = nullptr;
    TextInput *_field = nullptr;
    GameObject *_count = nullptr;
    // Qt drops a filter from the field when the filter goes, whichever of the two goes first.
    std::unique_ptr<QObject> m_keys;
    DiagramFinder m_finder;
    std::vector<FindHit> m_hits;
    int m_current = -1;
    // The matches marked now, by row: a node can go (an undo) while the field is open, so each is
    // found again by kind and id.
    QHash<RowKey, FindHit> m_marked;
};

} // namespace relmap
