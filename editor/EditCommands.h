#pragma once

#include "editor/DiagramEdits.h"

#include <QUndoCommand>

namespace relmap {

// One undo step: a single edit, or a dialog's session of them. A group's label follows its frame,
// which is drawn a few frames after an edit; a group without members stays where its frame last
// put it. The step puts every group back where it was when the step was made, so that undo and redo
// give the same diagram text however many frames passed in between.
class StepCommand : public QUndoCommand
{
public:
    StepCommand(DiagramEdits &edits, const QString &name);
    // A session's edits ran while the dialog was open: the push that makes it a step must not run them again.
    void SkipNextRedo() { m_skip = true; }
    void redo() override;
    void undo() override;

private:
    void placeGroups();
    DiagramEdits &m_edits;
    std::vector<std::pair<QString, QPointF>> m_groupPlaces;
    bool m_skip = false;
};

// A node that comes (adds) or goes (!adds), with its record and its place among the nodes, so that
// the diagram text lists it where it was.
class NodePresenceCommand : public QUndoCommand
{
public:
    NodePresenceCommand(DiagramEdits &edits, bool adds, NodeRecord record, QPointF localPosition,
                        int liveIndex, QUndoCommand *parent = nullptr);
    void redo() override;
    void undo() override;

private:
    void show();
    void hide();
    DiagramEdits &m_edits;
    const bool m_adds;
    const NodeRecord m_record;
    const QPointF m_position;
    const int m_liveIndex;
};

class ChangeRecordCommand : public QUndoCommand
{
public:
    ChangeRecordCommand(DiagramEdits &edits, NodeRecord before, NodeRecord after,
                        QUndoCommand *parent = nullptr);
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    void apply(const NodeRecord &record);
    DiagramEdits &m_edits;
    const NodeRecord m_before, m_after;
    const unsigned m_fields;
};

class MoveNodesCommand : public QUndoCommand
{
public:
    MoveNodesCommand(DiagramEdits &edits, std::vector<DiagramEdits::Move> moves,
                     QUndoCommand *parent = nullptr);
    void redo() override { apply(true); }
    void undo() override { apply(false); }

private:
    void apply(bool forward);
    DiagramEdits &m_edits;
    const std::vector<DiagramEdits::Move> m_moves;
};

class SettingsCommand : public QUndoCommand
{
public:
    struct State
    {
        Config config;
        DiagramEntryInfo info;
    };
    SettingsCommand(DiagramEdits &edits, State before, State after, QUndoCommand *parent = nullptr);
    void redo() override { m_edits.applySettings(m_after.config, m_after.info); }
    void undo() override { m_edits.applySettings(m_before.config, m_before.info); }

private:
    DiagramEdits &m_edits;
    const State m_before, m_after;
};

} // namespace relmap
