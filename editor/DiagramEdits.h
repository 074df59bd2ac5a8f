#pragma once

#include "editor/EditChange.h"
#include "model/Config.h"
#include "model/Diagram.h"
#include "model/DiagramDocument.h"
#include "model/Group.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <variant>

namespace relmap {

class Common;
class GameObject;
class StepCommand;

// What the settings dialog edits of the diagram's list entry.
struct DiagramEntryInfo
{
    QString Name, Detail, Link;
    relmap::Category Category = relmap::Category::Private;
    bool operator==(const DiagramEntryInfo &) const = default;
};

// The only way the open diagram changes: a few named operations, each an undo step (or a part of the
// open session's step) that announces what it touched. Zoom, pan and selection are view state and
// never pass through here. Nodes are named by kind and id, never by object: undo makes a removed
// node's object anew.
class DiagramEdits
{
public:
    static constexpr int kUndoLimit = 200;

    struct Move
    {
        NodeKind kind;
        QString id;
        QPointF from, to; // local positions in the objects area
    };

    explicit DiagramEdits(Common &common);
    ~DiagramEdits();
    DiagramEdits(const DiagramEdits &) = delete;
    DiagramEdits &operator=(const DiagramEdits &) = delete;

    // The entry whose name, detail, link and category the settings edit.
    void SetEntry(DiagramPtr entry) { m_document.entry = std::move(entry); }

    // The open diagram: every record, where its node stands, the settings. Changed only by the
    // operations below (and the zoom, which is view state, by the context).
    const DiagramDocument &document() const { return m_document; }
    DiagramDocument &document() { return m_document; }
    // Reads a diagram text into the document and makes a node for every record read, in the text's
    // order. Expects a canvas without nodes. False with a message at the first member that cannot be
    // read; the records and nodes before it stay.
    bool Load(const QString &text, QString *error);
    // A group's node moved with its frame: the document keeps where it stands now.
    void GroupPlaced(const QString &id, QPointF localPosition);
    // A node under the finger: the document follows it (what is saved meanwhile is what is shown);
    // the drop makes the undo step with MoveNodes.
    void Dragging(NodeKind kind, const QString &id, QPointF localPosition);

    // A node with this record at a scene position; none without an editor canvas.
    GameObject *AddNode(const NodeRecord &record, QPointF scenePosition);
    // Removes the first node of that kind with this id. A person takes with it every family link to
    // it, its first place in each group and at most one end of each relation.
    bool RemoveNode(NodeKind kind, const QString &id);
    // Replaces the record of the node with the record's id (the fields a dialog edits).
    bool ChangeRecord(const NodeRecord &record);
    // Nodes already where the finger left them: the step remembers where they started.
    bool MoveNodes(const std::vector<Move> &moves);
    // The zoom stays as it is: it is view state, although the diagram text carries it.
    bool ChangeSettings(const Config &config, const DiagramEntryInfo &info);

    // From open to a successful close, a dialog's edits are one step; a revert takes them back.
    void BeginSession(const QString &name);
    bool CommitSession();
    void RevertSession();
    bool inSession() const { return bool(m_session); }

    bool Undo();
    bool Redo();
    bool canUndo() const { return !m_session && m_stack.canUndo(); }
    bool canRedo() const { return !m_session && m_stack.canRedo(); }
    const QUndoStack &stack() const { return m_stack; }

    using Listener = std::function<void(const EditChanges &)>;
    int Listen(Listener listener);
    void Unlisten(int token);

    DiagramEntryInfo entryInfo() const;

    // For the commands.
    GameObject *nodeOf(NodeKind kind, const QString &id) const;
    std::optional<NodeRecord> recordOf(NodeKind kind, const QString &id) const;
    GameObject *makeNode(const NodeRecord &record, QPointF localPosition, int liveIndex);
    void destroyNode(NodeKind kind, const QString &id);
    void setRecord(const NodeRecord &record);
    void setLocalPosition(NodeKind kind, const QString &id, QPointF position);
    // Where every group's node is now (local positions in the objects area).
    std::vector<std::pair<QString, QPointF>> groupPlaces() const;
    void applySettings(const Config &config, const DiagramEntryInfo &info);
    const Config &config() const;
    // A node whose lines the next redraw has to look at.
    void touching(NodeKind kind, const QString &id);
    void announce(EditChange change);
    // The node's place among the live children of the objects area.
    static int LiveIndexOf(const GameObject *node);

private:
    class Batch;
    // Runs a command now: as its own step, or into the open session.
    void run(const std::function<QUndoCommand *(QUndoCommand *parent)> &make);
    void beginBatch();
    void endBatch();
    void react(const EditChanges &changes);
    void redrawTouched();
    GameObject *objectsArea() const;

    Common &m_common;
    QUndoStack m_stack;
    DiagramDocument m_document;
    std::unique_ptr<StepCommand> m_session;
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextToken = 0;
    int m_batchDepth = 0;
    EditChanges m_pending;
    // What the line redraw at the end of the batch has to cover.
    QSet<QString> m_touchedPersons, m_touchedRelations, m_touchedGroups;
    // The node of each id, kept as nodes are made and destroyed.
    QHash<QString, GameObject *> m_byId[3];
};

} // namespace relmap
