#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "editor/DialogRequest.h"
#include "editor/EditChange.h"
#include "engine/Component.h"
#include "model/Config.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace relmap {

class DiagramEdits;
class GameObject;
class GroupController;
class LineDrawer;
class NodeController;
class PersonController;
class RelationController;

// What an edit touched, for a redraw of only the lines it can have changed: the nodes whose record,
// place or presence changed.
struct LineTouch
{
    QSet<QString> persons, relations, groups;
};

// The editor context: every part of the editor screen finds the open diagram's settings and nodes,
// makes nodes from their templates, opens dialogs and brings lines up to date through it. Nodes are
// the tagged objects of the scene; look-ups scan them again each call. The diagram changes only
// through its edits().
class Common : public Component
{
public:
    using NodeTemplate = std::function<GameObject *(GameObject *parent)>;
    using DialogTemplate = std::function<GameObject *(const DialogRequest &)>;

    Common();
    ~Common() override;

    // The context of the current editor screen (on the object tagged "GameController").
    static Common *Find();

    // The open diagram's settings, which its document holds; the zoom in them is view state.
    Config &config();
    const Config &config() const;

    // The open diagram's edit operations and their undo stack; they end with the screen.
    DiagramEdits &edits() { return *m_edits; }

    // Assets of the screen.
    NodeTemplate personTemplate, relationTemplate, groupTemplate;
    std::map<QString, DialogTemplate> dialogTemplates;
    TexturePtr defaultPersonPictureImage;
    TexturePtr defaultNoImage;
    // Draws lines and group frames; none until the screen has one.
    void SetLineDrawer(std::unique_ptr<LineDrawer> drawer);
    LineDrawer *lineDrawer() const { return m_lineDrawer.get(); }

    bool isForceUpdate = false;

    std::vector<GameObject *> GetPersonObjects() const;
    std::vector<GameObject *> GetRelationObjects() const;
    std::vector<GameObject *> GetGroupObjects() const;
    std::vector<PersonController *> GetPersons() const;
    std::vector<RelationController *> GetRelations() const;
    std::vector<GroupController *> GetGroups() const;
    GameObject *GetPersonObjectByID(const QString &id) const;
    GameObject *GetRelationObjectByID(const QString &id) const;
    GameObject *GetGroupObjectByID(const QString &id) const;
    PersonController *GetSelectedPerson() const;
    RelationController *GetSelectedRelation() const;
    GroupController *GetSelectedGroup() const;
    void ClearAllObjectsSelect();
    // Screen rectangle (pixels, top-left origin) of a node's main part; none without one.
    std::optional<QRectF> GetPersonMainRect(GameObject *node) const;
    std::optional<QRectF> GetRelationMainRect(GameObject *node) const;
    std::optional<QRectF> GetGroupMainRect(GameObject *node) const;

    // A new node at the scene position, below the objects area; its record is the empty one.
    GameObject *createPersonObject(QPointF position);
    GameObject *createRelationObject(QPointF position);
    GameObject *createGroupObject(QPointF position);

    GameObject *OpenPersonDialog(bool isNew);
    GameObject *OpenRelationDialog(bool isNew);
    GameObject *OpenGroupDialog(bool isNew);
    GameObject *OpenBackgroundDialog();
    GameObject *OpenColorPickerDialog(Color color);
    GameObject *OpenIconPickerDialog();
    GameObject *OpenConfigDiagramDialog();
    GameObject *OpenHelpDialog();

    // Whether an editing dialog is up (the settings, icon picker and help dialogs do not count), as
    // the engine's index of tagged objects has it at the frame's first question.
    bool IsOpenedDialog() const;

    void RedrowLines();
    // Every node drawn and laid out anew from its record, then every line, now: the settings changed.
    void RedrawAll();
    // RedrowLines after the given frames. Requests due in the same frame make one redraw, run where
    // the last of them stands: each would destroy what the one before it drew.
    void RedrawLinesIn(int frames);
    // Whether a requested redraw has not run yet.
    bool isRedrawDue() const { return !m_dueRedraws.empty(); }
    void destroyAllLine();
    void RefreshLines(GameObject *node, bool flag);
    // Redraws the lines an edit can have changed; the result is what RedrowLines would draw.
    void RedrawTouched(const LineTouch &touch);

    // Draws the node last among its siblings and raises its layers above every other node's.
    void BringToFront(GameObject *node);

    void OpenURL(const QString &address);

    void Update() override;

private:
    GameObject *createNode(const NodeTemplate &make, QPointF position);
    void renderAll();
    GameObject *openDialog(const QString &name, const DialogRequest &request = {});
    // The selected node's dialog.
    GameObject *openNodeDialog(const QString &name, const NodeController *selected, NodeKind kind, bool isNew);
    GameObject *objectsArea() const;
    GameObject *linesArea() const;

    std::unique_ptr<LineDrawer> m_lineDrawer;
    std::unique_ptr<DiagramEdits> m_edits;
    // Requested redraws not yet run, by the frame they are due in.
    std::map<long long, int> m_dueRedraws;
    mutable long long m_dialogFrame = -1;
    mutable bool m_dialogOpen = false;
};

// Draws the lines of the open diagram below the lines area; the line drawing plugs in here.
class LineDrawer
{
public:
    virtual ~LineDrawer() = default;
    virtual void RefreshLinesPerson(GameObject *linesArea, GameObject *node, bool flag) = 0;
    virtual void RefreshLinesRelation(GameObject *linesArea, GameObject *node, bool flag) = 0;
    virtual void RefreshLinesGroup(GameObject *linesArea, GameObject *node, bool flag) = 0;
    // The group frames that follow a person node after it moved.
    virtual void RefreshGroupFramesOf(GameObject *linesArea, GameObject *person, bool flag) = 0;
    // A full redraw begins: the lines drawn so far are the drawer's to reuse or free.
    virtual void RedrawStarted(GameObject *linesArea) = 0;
    // The lines an edit touched drawn anew, as a full redraw would draw them.
    virtual void RedrawTouched(GameObject *linesArea, const LineTouch &touch) = 0;
    // Nodes were added or removed, or a relation's ends or a group's members may have changed.
    virtual void NodesChanged() {}
    // The full redraw is done.
    virtual void RedrawFinished() {}
};

} // namespace relmap
