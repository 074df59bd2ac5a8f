#include "editor/EditorLineDrawer.h"

#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "editor/lines/LineAssets.h"
#include "editor/lines/LineGroupController.h"
#include "editor/lines/LinePersonController.h"
#include "editor/lines/LineRelationController.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace relmap {

using namespace LineControler;

const EditorLineDrawer::Snapshot &EditorLineDrawer::snapshot() const
{
    const long long frame = Time::frameCount();
    if (m_snap.frame == frame && m_snap.area && m_snap.objects == m_snap.area->childCount())
        return m_snap;
    m_snap = Snapshot();
    m_snap.frame = frame;
    m_snap.area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    m_snap.objects = m_snap.area ? m_snap.area->childCount() : 0;
    m_snap.lines = GameObject::FindWithTag(EditorTags::LinesArea);
    // Nodes are the objects area's children: reading them there spares a walk over the whole scene.
    if (m_snap.area)
        for (GameObject *o : m_snap.area->children()) {
            if (o->isDestroyed() || !o->activeInHierarchy())
                continue;
            if (o->CompareTag(EditorTags::Person))
                m_snap.persons.push_back(o);
            else if (o->CompareTag(EditorTags::Relation))
                m_snap.relations.push_back(o);
            else if (o->CompareTag(EditorTags::Group))
                m_snap.groups.push_back(o);
        }
    for (GameObject *o : m_snap.persons)
        if (const Person *p = personOf(o); p && !m_snap.personById.contains(p->ID))
            m_snap.personById.insert(p->ID, o);
    for (const auto *nodes : {&m_snap.persons, &m_snap.relations})
        for (GameObject *o : *nodes)
            m_snap.boxes.push_back(BodyBox(o));
    return m_snap;
}

void EditorLineDrawer::refreshBox(GameObject *node)
{
    const Snapshot &s = snapshot();
    size_t i = 0;
    for (const auto *nodes : {&s.persons, &s.relations})
        for (GameObject *o : *nodes) {
            if (o == node) {
                m_snap.boxes[i] = BodyBox(o);
                return;
            }
            ++i;
        }
}

void EditorLineDrawer::RefreshLinesPerson(GameObject *linesArea, GameObject *node, bool flag)
{
    refreshBox(node);
    LinePersonController::RefreshLinesPerson(*this, linesArea, node, flag);
}

void EditorLineDrawer::RefreshLinesRelation(GameObject *linesArea, GameObject *node, bool)
{
    refreshBox(node);
    LineRelationController::RefreshLinesRelation(*this, linesArea, node);
}

void EditorLineDrawer::RefreshLinesGroup(GameObject *linesArea, GameObject *node, bool)
{
    LineGroupController::RefreshLinesGroup(*this, linesArea, node);
}

void EditorLineDrawer::RefreshLines(GameObject *node, bool flag)
{
    if (!node || !node->CompareTag(EditorTags::Person)) {
        m_common.RefreshLines(node, flag);
        return;
    }
    const Snapshot &s = snapshot();
    LinePersonController::RefreshLinesPerson(*this, s.lines, node, flag);
    for (GameObject *group : s.groups)
        if (!group->isDestroyed())
            LineGroupController::RefreshLinesGroup(*this, s.lines, group);
}

const LineAssets &EditorLineDrawer::lineAssets() const
{
    return LineAssets::Default();
}

std::vector<GameObject *> EditorLineDrawer::personNodes() const
{
    return snapshot().persons;
}
std::vector<GameObject *> EditorLineDrawer::relationNodes() const
{
    return snapshot().relations;
}

const Person *EditorLineDrawer::personOf(const GameObject *node) const
{
    auto *c = node && !node->isDestroyed() ? node->GetComponent<PersonController>() : nullptr;
    return c ? &c->person : nullptr;
}

const Relation *EditorLineDrawer::relationOf(const GameObject *node) const
{
    auto *c = node && !node->isDestroyed() ? node->GetComponent<RelationController>() : nullptr;
    return c ? &c->relation : nullptr;
}

const Group *EditorLineDrawer::groupOf(const GameObject *node) const
{
    auto *c = node && !node->isDestroyed() ? node->GetComponent<GroupController>() : nullptr;
    return c ? &c->group : nullptr;
}

GameObject *EditorLineDrawer::personNodeByID(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    GameObject *o = snapshot().personById.value(id);
    // A node removed this frame is hidden at once and no longer found.
    return o && !o->isDestroyed() && o->activeInHierarchy() ? o : nullptr;
}

GameObject *EditorLineDrawer::personMainPart(const GameObject *node) const
{
    auto *c = node ? node->GetComponent<PersonController>() : nullptr;
    return c ? c->mainPart() : nullptr;
}

const std::vector<QRectF> &EditorLineDrawer::avoidBoxes() const
{
    return snapshot().boxes;
}

} // namespace relmap
