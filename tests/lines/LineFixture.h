/*
 * Gives line tests a small diagram without the editor: the fixture itself is the LineContext that
 * the line code asks for nodes, records, settings and assets. A test adds nodes with the Add
 * functions, hands the fixture to the line code as its context and reads the drawn lines back from
 * the LinesArea object. Records are held in maps keyed by node, and the lookups leave out nodes
 * that have been destroyed.
 */
#pragma once

#include "editor/lines/LineAssets.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineGroupController.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LinePersonController.h"
#include "editor/lines/LineRelationController.h"
#include "editor/lines/MyLine.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "model/Config.h"
#include "model/Group.h"
#include "model/Person.h"
#include "model/Relation.h"

#include <gtest/gtest.h>

#include <map>

namespace relmap {

// Nodes as bare objects with a body hit box and a main part, records kept beside them.
class LineFixture : public ::testing::Test, public LineControler::LineContext
{
protected:
    // Declared before the scene objects because members are initialised in this order: the engine
    // exists when the first object is created.
    Engine engine{QSize(1080, 1920)};
    Config cfg;
    GameObject *lines = GameObject::Create(QStringLiteral("LinesArea"));
    GameObject *objects = GameObject::Create(QStringLiteral("ObjectsArea"));
    // Adding to a std::map does not move its other entries, so a record pointer handed out by the
    // lookups stays valid while more nodes are added.
    std::map<const GameObject *, Person> persons;
    std::map<const GameObject *, Relation> relations;
    std::map<const GameObject *, Group> groups;
    // The maps are sorted by address, which differs from run to run; these lists keep the order in
    // which the nodes were added.
    std::vector<GameObject *> personOrder, relationOrder;
    // Counts the refreshes that arrive through the context; a direct call of a line controller
    // does not raise it.
    int refreshCalls = 0;

    LineFixture() { cfg.DisplayScale = 1; }

    GameObject *AddPerson(const QString &id, QPointF at, QSizeF size = {100, 100})
    {
        GameObject *o = GameObject::Create(QStringLiteral("Person"), objects);
        o->SetPosition(at);
        o->AddComponent<BoxCollider2D>(size);
        // personMainPart finds this child by its name, so the two names must stay the same.
        GameObject *main = GameObject::Create(QStringLiteral("Main"), o);
        main->SetRect(size);
        persons[o].ID = id;
        personOrder.push_back(o);
        return o;
    }
    // Lets a test edit a record after the node was added. For a node without a record it would
    // insert an empty one.
    Person &P(GameObject *o) { return persons[o]; }
    GameObject *AddRelation(const QString &id, QPointF at, QList<RelationPerson> ends, QSizeF size = {80, 40})
    {
        GameObject *o = GameObject::Create(QStringLiteral("Relation"), objects);
        o->SetPosition(at);
        o->AddComponent<BoxCollider2D>(size);
        Relation &r = relations[o];
        r.ID = id;
        r.Persons = std::move(ends);
        r.LineWidth = 2;
        r.LineColor = {1, 0, 0, 1};
        relations[o] = r;
        relationOrder.push_back(o);
        return o;
    }
    GameObject *AddGroup(const QString &id, QStringList members)
    {
        GameObject *o = GameObject::Create(QStringLiteral("Group"), objects);
        Group &g = groups[o];
        g.ID = id;
        g.personIDs = std::move(members);
        g.LineWidth = 1;
        return o;
    }

    std::vector<GameObject *> Lines() const { return LineControler::LineHelper::liveLines(lines); }
    static MyLine *Rec(GameObject *line) { return LineControler::LineHelper::record(line); }
    static LineRenderer *Ren(GameObject *line) { return LineControler::LineHelper::renderer(line); }

    // LineContext
    const Config &config() const override { return cfg; }
    const LineAssets &lineAssets() const override { return LineAssets::Default(); }
    std::vector<GameObject *> personNodes() const override { return live(personOrder); }
    std::vector<GameObject *> relationNodes() const override { return live(relationOrder); }
    const Person *personOf(const GameObject *n) const override { return find(persons, n); }
    const Relation *relationOf(const GameObject *n) const override { return find(relations, n); }
    const Group *groupOf(const GameObject *n) const override { return find(groups, n); }
    // Where two persons share an ID, the one added first is returned, or the next one once that
    // node is destroyed.
    GameObject *personNodeByID(const QString &id) const override
    {
        for (GameObject *o : personNodes())
            if (persons.at(o).ID == id)
                return o;
        return nullptr;
    }
    GameObject *personMainPart(const GameObject *n) const override { return n->Find(QStringLiteral("Main")); }
    void RefreshLines(GameObject *node, bool flag) override
    {
        ++refreshCalls;
        LineControler::LinePersonController::RefreshLinesPerson(*this, lines, node, flag);
    }

private:
    // Filters a copy and leaves the stored list alone. It reads the destroyed flag from the node,
    // so the object behind each pointer must still exist.
    static std::vector<GameObject *> live(const std::vector<GameObject *> &nodes)
    {
        std::vector<GameObject *> out;
        for (GameObject *o : nodes)
            if (!o->isDestroyed())
                out.push_back(o);
        return out;
    }
    template <typename T> static const T *find(const std::map<const GameObject *, T> &m, const GameObject *n)
    {
        auto it = m.find(n);
        // The node is looked at only after its key was found, so an unknown pointer gives null
        // without being followed.
        return it == m.end() || n->isDestroyed() ? nullptr : &it->second;
    }
};

} // namespace relmap
