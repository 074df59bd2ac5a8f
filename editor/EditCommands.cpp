/*
 * Runs the undoable edits of a diagram, forwards and backwards, on Qt's undo framework. A step
 * runs its child commands, which change the diagram through a shared DiagramEdits that must
 * outlive them. Commands keep their own copies of records, positions and settings and name nodes
 * by kind and id, not by pointer, so undo and redo still work after a node was destroyed and made
 * again.
 */
#include "editor/EditCommands.h"

namespace relmap {

StepCommand::StepCommand(DiagramEdits &edits, const QString &name)
    : QUndoCommand(name), m_edits(edits), m_groupPlaces(edits.groupPlaces())
{
}

void StepCommand::redo()
{
    // QUndoStack::push calls redo() at once; the flag swallows one call, so a redo after a later
    // undo runs the children.
    if (m_skip) {
        m_skip = false;
        return;
    }
    QUndoCommand::redo();
    placeGroups();
}

void StepCommand::undo()
{
    // Children are undone last to first; groups are placed afterwards, so the stored positions win
    // over what the children left.
    QUndoCommand::undo();
    placeGroups();
}

void StepCommand::placeGroups()
{
    for (const auto &[id, at] : m_groupPlaces)
        m_edits.setLocalPosition(NodeKind::Group, id, at);
}

NodePresenceCommand::NodePresenceCommand(DiagramEdits &edits, bool adds, NodeRecord record,
                                         QPointF localPosition, int liveIndex, QUndoCommand *parent)
    : QUndoCommand(parent), m_edits(edits), m_adds(adds), m_record(std::move(record)),
      m_position(localPosition), m_liveIndex(liveIndex)
{
}

void NodePresenceCommand::redo()
{
    m_adds ? show() : hide();
}

void NodePresenceCommand::undo()
{
    m_adds ? hide() : show();
}

void NodePresenceCommand::show()
{
    m_edits.makeNode(m_record, m_position, m_liveIndex);
    m_edits.announce({EditChange::What::Added, KindOf(m_record), IdOf(m_record)});
}

void NodePresenceCommand::hide()
{
    const NodeKind kind = KindOf(m_record);
    // Must precede destroyNode, while the node still exists.
    m_edits.touching(kind, IdOf(m_record));
    m_edits.destroyNode(kind, IdOf(m_record));
    m_edits.announce({EditChange::What::Removed, kind, IdOf(m_record)});
}

// m_fields reads the members because the parameters are already moved from; m_before and m_after
// must stay declared ahead of it.
ChangeRecordCommand::ChangeRecordCommand(DiagramEdits &edits, NodeRecord before, NodeRecord after,
                                         QUndoCommand *parent)
    : QUndoCommand(parent), m_edits(edits), m_before(std::move(before)), m_after(std::move(after)),
      m_fields(ChangedFields(m_before, m_after))
{
}

void ChangeRecordCommand::apply(const NodeRecord &record)
{
    m_edits.setRecord(record);
    m_edits.announce({EditChange::What::Record, KindOf(record), IdOf(record), m_fields});
}

MoveNodesCommand::MoveNodesCommand(DiagramEdits &edits, std::vector<DiagramEdits::Move> moves,
                                   QUndoCommand *parent)
    : QUndoCommand(parent), m_edits(edits), m_moves(std::move(moves))
{
}

void MoveNodesCommand::apply(bool forward)
{
    for (const DiagramEdits::Move &m : m_moves) {
        // The lines were drawn round the node where it started, which for the first run of a drag is
        // not where it is now.
        m_edits.setLocalPosition(m.kind, m.id, forward ? m.from : m.to);
        m_edits.touching(m.kind, m.id);
        // For a move from x=0 to x=30, redo touches the node at 0 and leaves it at 30; undo
        // touches it at 30 and leaves it at 0.
        m_edits.setLocalPosition(m.kind, m.id, forward ? m.to : m.from);
        m_edits.announce({EditChange::What::Moved, m.kind, m.id});
    }
}

SettingsCommand::SettingsCommand(DiagramEdits &edits, State before, State after, QUndoCommand *parent)
    : QUndoCommand(parent), m_edits(edits), m_before(std::move(before)), m_after(std::move(after))
{
}

} // namespace relmap
