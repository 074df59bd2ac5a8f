#pragma once

#include "editor/EditChange.h"
#include "model/NodeRecord.h"
#include "engine/Component.h"

#include <QPointF>
#include <QString>

namespace relmap {

class Common;
class GameObject;

// The buttons through which the user makes, edits and deletes nodes: each behaviour is a component on
// its button and acts when the button is tapped.

// Makes a node of its kind near the tapped button, hidden until its dialog closes, selects it and opens
// its dialog. Making the node and everything its dialog then changes is one undo step.
class MenuNodeNew : public Component
{
public:
    explicit MenuNodeNew(NodeKind kind) : m_kind(kind) {}
    // Where a new node goes, in world units: the middle of the canvas the user sees (between the
    // header and the main menu), or the nearest place around it where it covers no other node, so
    // nodes made one after another stay apart.
    static QPointF Place(const Common &common, const NodeRecord &record);
    // The new node, or none when a dialog is up or there is no editor.
    GameObject *OnClick();

private:
    NodeKind m_kind;
};

class MenuPersonNew : public MenuNodeNew
{
public:
    MenuPersonNew() : MenuNodeNew(NodeKind::Person) {}
};
class MenuRelationNew : public MenuNodeNew
{
public:
    MenuRelationNew() : MenuNodeNew(NodeKind::Relation) {}
};
class MenuGroupNew : public MenuNodeNew
{
public:
    MenuGroupNew() : MenuNodeNew(NodeKind::Group) {}
};

// Opens the dialog of the selected node of its kind; what the dialog changes is one undo step.
class MenuNodeEdit : public Component
{
public:
    explicit MenuNodeEdit(NodeKind kind) : m_kind(kind) {}
    GameObject *OnClick();

private:
    NodeKind m_kind;
};

class MenuPersonEdit : public MenuNodeEdit
{
public:
    MenuPersonEdit() : MenuNodeEdit(NodeKind::Person) {}
};
class MenuRelationEdit : public MenuNodeEdit
{
public:
    MenuRelationEdit() : MenuNodeEdit(NodeKind::Relation) {}
};
class MenuGroupEdit : public MenuNodeEdit
{
public:
    MenuGroupEdit() : MenuNodeEdit(NodeKind::Group) {}
};

// Asks, then deletes the selected node of its kind. The id is taken at the tap, so the answer deletes
// the node that was asked about.
class MenuNodeDelete : public Component
{
public:
    explicit MenuNodeDelete(NodeKind kind) : m_kind(kind) {}
    void OnClick();
    // Puts the question for the node with this id; "yes" deletes it, "no" leaves everything as it was.
    static void Ask(NodeKind kind, const QString &deleteID);
    // Deletes without asking: a person also leaves every family link, group and relation end naming it.
    static bool DeleteObject(NodeKind kind, const QString &deleteID);

private:
    NodeKind m_kind;
};

class MenuPersonDelete : public MenuNodeDelete
{
public:
    MenuPersonDelete() : MenuNodeDelete(NodeKind::Person) {}
};
class MenuRelationDelete : public MenuNodeDelete
{
public:
    MenuRelationDelete() : MenuNodeDelete(NodeKind::Relation) {}
};
class MenuGroupDelete : public MenuNodeDelete
{
public:
    MenuGroupDelete() : MenuNodeDelete(NodeKind::Group) {}
};

class MenuBackground : public Component
{
public:
    GameObject *OnClick();
};

class MenuConfigDiagram : public Component
{
public:
    GameObject *OnClick();
};

// Lays the diagram out by its mode, as one undo step.
class MenuArrange : public Component
{
public:
    GameObject *OnClick();
};

// The Delete key on a desktop asks about the selected node as its delete button does.
class DeleteKeyController : public Component
{
public:
    void Update() override;
};

namespace NodeMenus {

// The main menu's buttons (new person, relation and group; background; diagram settings), the edit and
// delete buttons of every node made from now on, and the Delete key. A button whose dialog the
// context has no template for shows disabled.
void Install(Common &common);

// The selected node, if any: its kind and id.
bool SelectedNode(const Common &common, NodeKind *kind, QString *id);

} // namespace NodeMenus

} // namespace relmap
