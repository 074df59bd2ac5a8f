/*
 * Finds a shortest way between two persons of a diagram and puts it into words, either step by
 * step or as a kinship term. FindConnection builds a Graph from the document and Search walks it,
 * giving steps that name persons, relations and groups by ID. ConnectionWords and KinshipWords
 * look those IDs up again, so they need the document the connection was found in, with the same
 * links. KinshipWords names the kinship in both directions by also running KinshipTerm on the
 * reversed steps.
 */
#include "model/PersonConnection.h"

#include "platform/Localization.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>

namespace relmap {

namespace {

// The persons and their links as numbered vertices. Persons come first in document order, then the
// hubs, which are the relations and groups. With 3 persons and 2 relations, vertices 3 and 4 are
// the relations and 5 is the first group.
struct Graph
{
    // Held by reference: the document must outlive the graph and keep its rows, since vertex
    // numbers are row indices.
    const DiagramDocument &document;
    int personCount = 0;
    int relationCount = 0;
    // For each person, those who name them as father or mother; someone who names them as both is
    // listed twice.
    std::vector<std::vector<int>> children;
    // For each person, those who name them as spouse, so a link set on one side only can be walked
    // from both.
    std::vector<std::vector<int>> spousedBy;
    // Vertices past the persons: relations, then groups.
    std::vector<std::vector<int>> hubsOf;
    // Indexed by vertex number minus personCount.
    std::vector<std::vector<int>> hubMembers;

    explicit Graph(const DiagramDocument &doc, bool withGroups) : document(doc)
    {
        const auto &persons = doc.persons();
        personCount = int(persons.size());
        relationCount = int(doc.relations().size());
        children.resize(personCount);
        spousedBy.resize(personCount);
        hubsOf.resize(personCount);
        for (int i = 0; i < personCount; ++i) {
            const Person &p = persons[i].record;
            for (const QString *parent : {&p.FatherID, &p.MotherID}) {
                const int at = doc.indexOf(NodeKind::Person, *parent);
                // A parent who is not found adds no link, nor does a person named as their own
                // parent.
                if (at >= 0 && at != i)
                    children[at].push_back(i);
            }
            const int spouse = doc.indexOf(NodeKind::Person, p.SpouseID);
            if (spouse >= 0 && spouse != i)
                spousedBy[spouse].push_back(i);
        }
        // Hubs are numbered in the order they are added, so relations must go in before groups,
        // and a row without known members still adds its hub. Search relies on this to turn a
        // vertex back into a row.
        auto addHub = [&](const auto &memberIds) {
            const int hub = personCount + int(hubMembers.size());
            std::vector<int> members;
            for (const QString &id : memberIds) {
                const int at = doc.indexOf(NodeKind::Person, id);
                if (at >= 0) {
                    members.push_back(at);
                    hubsOf[at].push_back(hub);
                }
            }
            hubMembers.push_back(std::move(members));
        };
        for (const auto &row : doc.relations()) {
            QStringList ids;
            for (const RelationPerson &end : row.record.Persons)
                ids.push_back(end.PersonID);
            addHub(ids);
        }
        if (withGroups)
            for (const auto &row : doc.groups())
                addHub(row.record.personIDs);
    }

    const Person &person(int i) const { return document.persons()[i].record; }
    int vertexCount() const { return personCount + int(hubMembers.size()); }
};

// The best way found so far into a vertex: the vertex before it, and what that one is to it.
// previous stays -1 for the start and for vertices not reached.
struct Arrival
{
    int previous = -1;
    LinkKind kind = LinkKind::Spouse;
};

// Persons one step apart; a relation or group is a vertex of its own, reached in one step and left
// in none, so that two persons at its ends are one step apart however many ends it has.
Connection Search(const Graph &g, int from, int to)
{
    const int n = g.vertexCount();
    constexpr int kFar = std::numeric_limits<int>::max();
    std::vector<int> distance(n, kFar);
    std::vector<Arrival> arrival(n);
    std::deque<int> queue;
    distance[from] = 0;
    queue.push_back(from);
    // Takes only a strictly shorter way, so the first one found at a given distance stays. u is
    // already reached when this runs, so the sum never starts from kFar and cannot overflow.
    auto reach = [&](int u, int v, LinkKind kind, int cost) {
        if (distance[u] + cost >= distance[v])
            return;
        distance[v] = distance[u] + cost;
        arrival[v] = {u, kind};
        // A free step stays at the current distance and goes to the front; a step of cost 1 waits
        // at the back. This keeps the queue sorted by distance.
        if (cost == 0)
            queue.push_front(v);
        else
            queue.push_back(v);
    };
    while (!queue.empty()) {
        const int u = queue.front();
        queue.pop_front();
        // Vertices leave the queue in order of distance, so the way to this one can no longer get
        // shorter.
        if (u == to)
            break;
        if (u >= g.personCount) {
            // Leaving a hub is free, since entering it already cost 1. The kind is set here, on
            // the member, where the walk back reads it.
            for (int member : g.hubMembers[u - g.personCount])
                reach(u, member, u - g.personCount < g.relationCount ? LinkKind::Relation : LinkKind::Group, 0);
            continue;
        }
        const Person &p = g.person(u);
        // Walking to a parent: u is that parent's child.
        for (const QString *parent : {&p.FatherID, &p.MotherID}) {
            const int at = g.document.indexOf(NodeKind::Person, *parent);
            if (at >= 0 && at != u)
                reach(u, at, LinkKind::Child, 1);
        }
        for (int child : g.children[u]) {
            const Person &c = g.person(child);
            // The kind tells what u is to the child. When the child names u as both parents,
            // father wins.
            reach(u, child, c.FatherID == p.ID ? LinkKind::Father : LinkKind::Mother, 1);
        }
        const int spouse = g.document.indexOf(NodeKind::Person, p.SpouseID);
        if (spouse >= 0 && spouse != u)
            reach(u, spouse, LinkKind::Spouse, 1);
        for (int other : g.spousedBy[u])
            reach(u, other, LinkKind::Spouse, 1);
        // Hubs come after the family links, so someone who is both parent and relation partner of
        // u keeps the family link: the hub gives only an equal distance, which reach refuses. The
        // kind passed here is not read later.
        for (int hub : g.hubsOf[u])
            reach(u, hub, LinkKind::Relation, 1);
    }

    Connection result;
    if (distance[to] == kFar)
        return result;
    result.connected = true;
    std::vector<ConnectionStep> reversed;
    // Follows the arrivals back from the target, so the steps come out last first and are turned
    // round at the end.
    for (int v = to; v != from;) {
        const Arrival &a = arrival[v];
        ConnectionStep step;
        step.to = g.person(v).ID;
        step.kind = a.kind;
        int previous = a.previous;
        // A hub is folded into the step: its ID becomes via, and the person before it becomes
        // from. With 3 persons and 2 relations, vertex 5 is hub 2, which is group 2 - 2 = 0.
        if (previous >= g.personCount) {
            const int hub = previous - g.personCount;
            step.via = hub < g.relationCount ? g.document.relations()[hub].record.ID
                                             : g.document.groups()[hub - g.relationCount].record.ID;
            result.byGroups = result.byGroups || hub >= g.relationCount;
            previous = arrival[previous].previous;
        }
        step.from = g.person(previous).ID;
        reversed.push_back(std::move(step));
        v = previous;
    }
    result.steps.assign(reversed.rbegin(), reversed.rend());
    return result;
}

} // namespace

QStringList Connection::persons() const
{
    // Three steps give four IDs. Without steps the list is empty, even for a person connected to
    // themselves.
    QStringList ids;
    if (!steps.empty())
        ids.push_back(steps.front().from);
    for (const ConnectionStep &step : steps)
        ids.push_back(step.to);
    return ids;
}

bool Connection::familyOnly() const
{
    for (const ConnectionStep &step : steps)
        if (step.kind == LinkKind::Relation || step.kind == LinkKind::Group)
            return false;
    // A person's connection to themselves has no steps and does not count as family.
    return connected && !steps.empty();
}

Connection FindConnection(const DiagramDocument &document, const QString &from, const QString &to)
{
    const int a = document.indexOf(NodeKind::Person, from);
    const int b = document.indexOf(NodeKind::Person, to);
    if (a < 0 || b < 0)
        return {};
    // The same person twice is connected with no steps; ConnectionWords then gives an empty text
    // and KinshipWords an empty list.
    if (a == b)
        return {true, false, {}};
    // Groups are tried only when nothing else connects the two, so a long way through family and
    // relations wins over a shorter one through a group.
    Connection found = Search(Graph(document, false), a, b);
    if (!found.connected && !document.groups().empty())
        found = Search(Graph(document, true), a, b);
    return found;
}

namespace {

QString PersonName(const DiagramDocument &document, const QString &id)
{
    if (const Person *p = document.person(id)) {
        if (!p->Name.trimmed().isEmpty())
            return p->Name.trimmed();
        if (!p->Nickname.trimmed().isEmpty())
            return p->Nickname.trimmed();
    }
    return Localization::Text(QStringLiteral("ConnectionNoName"));
}

// A child's word follows the links that decide its sex: a father of someone is a son.
QString ChildWord(const DiagramDocument &document, const QString &id)
{
    // The first row that names the person as a parent decides the word; without one it stays
    // neutral.
    for (const auto &row : document.persons()) {
        if (row.record.FatherID == id)
            return Localization::Text(QStringLiteral("ConnectionSonOf"));
        if (row.record.MotherID == id)
            return Localization::Text(QStringLiteral("ConnectionDaughterOf"));
    }
    return Localization::Text(QStringLiteral("ConnectionChildOf"));
}

} // namespace

QString ConnectionWords(const DiagramDocument &document, const Connection &connection)
{
    // Also keeps front() below from running on an empty list.
    if (!connection.connected || connection.steps.empty())
        return {};
    QString words = PersonName(document, connection.steps.front().from);
    for (const ConnectionStep &step : connection.steps) {
        const QString next = PersonName(document, step.to);
        QString link;
        switch (step.kind) {
        case LinkKind::Father:
            link = Localization::Text(QStringLiteral("ConnectionFatherOf"));
            break;
        case LinkKind::Mother:
            link = Localization::Text(QStringLiteral("ConnectionMotherOf"));
            break;
        case LinkKind::Child:
            link = ChildWord(document, step.from);
            break;
        case LinkKind::Spouse:
            link = Localization::Text(QStringLiteral("ConnectionSpouseOf"));
            break;
        case LinkKind::Relation:
        case LinkKind::Group: {
            const bool relation = step.kind == LinkKind::Relation;
            // A relation or group that is not found gives an empty name.
            const Relation *r = relation ? document.relation(step.via) : nullptr;
            const Group *g = relation ? nullptr : document.group(step.via);
            const QString name = r ? r->Name : g ? g->Name : QString();
            link = Localization::Text(relation ? QStringLiteral("ConnectionRelationName")
                                               : QStringLiteral("ConnectionGroupName"))
                       .arg(name.trimmed());
            // Relations and groups get a dash on both sides; the continue skips the arrow that
            // family links get below.
            words += QStringLiteral(" — ") + link + QStringLiteral(" — ") + next;
            continue;
        }
        }
        words += QStringLiteral(" — ") + link + QStringLiteral(" → ") + next;
    }
    return words;
}

namespace {

enum class Sex { Male, Female, Neutral };

// Being named only as a father gives Male, only as a mother Female. Neither or both gives Neutral,
// so all rows are looked at.
Sex SexOf(const DiagramDocument &document, const QString &id)
{
    bool father = false, mother = false;
    for (const auto &row : document.persons()) {
        father = father || row.record.FatherID == id;
        mother = mother || row.record.MotherID == id;
    }
    if (father != mother)
        return father ? Sex::Male : Sex::Female;
    return Sex::Neutral;
}

QString Sexed(const char *base, Sex sex)
{
    // In the order of Sex, which indexes it: "KinshipParent" with Male gives the key
    // "KinshipParentMale".
    static const char *const suffixes[] = {"Male", "Female", "Neutral"};
    return Localization::Text(QLatin1String(base) + QLatin1String(suffixes[int(sex)]));
}

QString Text(const QString &key)
{
    return Localization::Text(key);
}

// Siblings by one shared parent, the other parents known and different: by whose side.
const char *SiblingKey(const Person &a, const Person &b)
{
    // Empty IDs do not count as a shared parent. With the same father but one mother unknown, the
    // result is the plain sibling key.
    const bool sameFather = !a.FatherID.isEmpty() && a.FatherID == b.FatherID;
    const bool sameMother = !a.MotherID.isEmpty() && a.MotherID == b.MotherID;
    if (sameFather && !sameMother && !a.MotherID.isEmpty() && !b.MotherID.isEmpty())
        return "KinshipHalfSiblingByFather";
    if (sameMother && !sameFather && !a.FatherID.isEmpty() && !b.FatherID.isEmpty())
        return "KinshipHalfSiblingByMother";
    return "KinshipSibling";
}

// Names what the first person is to the last, from up steps to parents followed by down steps to
// children. Gives an empty text when the distance has no word here.
QString BloodTerm(const DiagramDocument &document, const Connection &connection, int up, int down, Sex sex)
{
    static const char *const ancestors[] = {"KinshipParent", "KinshipGrandparent", "KinshipGreatGrandparent",
                                            "KinshipGreatGreatGrandparent"};
    static const char *const descendants[] = {"KinshipChild", "KinshipGrandchild", "KinshipGreatGrandchild",
                                              "KinshipGreatGreatGrandchild"};
    static const char *const aunts[] = {"KinshipAunt", "KinshipGreatAunt", "KinshipGreatGreatAunt"};
    static const char *const nephews[] = {"KinshipNephew", "KinshipGreatNephew", "KinshipGreatGreatNephew"};
    // One step down means the first person is the other's parent (index 0); four steps reach the
    // last entry.
    if (up == 0 && down >= 1 && down <= 4)
        return Sexed(ancestors[down - 1], sex);
    if (down == 0 && up >= 1 && up <= 4)
        return Sexed(descendants[up - 1], sex);
    if (up == 1 && down == 1) {
        // Both persons must still be in the document, as the pointers are used directly.
        const Person *a = document.person(connection.steps.front().from);
        const Person *b = document.person(connection.steps.back().to);
        return Sexed(SiblingKey(*a, *b), sex);
    }
    // Up 1 and down 2 leads to a child of the first person's sibling, so the first person is the
    // aunt or uncle, at index 0.
    if (up == 1 && down >= 2 && down <= 4)
        return Sexed(aunts[down - 2], sex);
    if (down == 1 && up >= 2 && up <= 4)
        return Sexed(nephews[up - 2], sex);
    // Up 2 and down 2 gives degree 1, removed 0, a first cousin. Up 3 and down 2 gives degree 1,
    // removed 1. Degrees and removes above 3 have no word.
    const int degree = std::min(up, down) - 1;
    const int removed = std::abs(up - down);
    if (up < 2 || down < 2 || degree > 3 || removed > 3)
        return {};
    const QString cousin = Text(QStringLiteral("KinshipCousin%1").arg(degree));
    if (removed == 0)
        return cousin;
    // More steps up than down: the first person is of the later generation.
    return Text(QString::fromLatin1(up > down ? "KinshipRemovedDown%1" : "KinshipRemovedUp%1").arg(removed)).arg(cousin);
}

// The same way walked from the last person to the first.
Connection Reversed(const DiagramDocument &document, const Connection &connection)
{
    Connection back = connection;
    back.steps.clear();
    for (auto it = connection.steps.rbegin(); it != connection.steps.rend(); ++it) {
        ConnectionStep step = *it;
        std::swap(step.from, step.to);
        if (step.kind == LinkKind::Child) {
            // The ends are already swapped, so step.to is the child. Its FatherID tells whether
            // the parent walked from is father or mother; a spouse step keeps its kind.
            const Person *child = document.person(step.to);
            step.kind = child && child->FatherID == step.from ? LinkKind::Father : LinkKind::Mother;
        } else if (step.kind == LinkKind::Father || step.kind == LinkKind::Mother) {
            step.kind = LinkKind::Child;
        }
        back.steps.push_back(std::move(step));
    }
    return back;
}

} // namespace

QString KinshipTerm(const DiagramDocument &document, const Connection &connection)
{
    if (!connection.familyOnly())
        return {};
    // One letter per step: U to a parent, D to a child, S to a spouse. The way from a person to
    // their sibling is "UD".
    QString shape;
    int up = 0, down = 0;
    for (const ConnectionStep &step : connection.steps) {
        switch (step.kind) {
        case LinkKind::Child:
            shape += u'U';
            ++up;
            break;
        case LinkKind::Father:
        case LinkKind::Mother:
            shape += u'D';
            ++down;
            break;
        default:
            shape += u'S';
            break;
        }
    }
    const Sex sex = SexOf(document, connection.steps.front().from);
    // Only ups followed by downs mean a shared line of descent. "DU", two parents of one child,
    // does not match and is not in the table below either.
    static const QRegularExpression blood(QStringLiteral("^U*D*$"));
    if (blood.match(shape).hasMatch())
        return BloodTerm(document, connection, up, down, sex);
    // Read from the first person: "DS" goes to their child and on to that child's spouse, so the
    // first person is a parent-in-law. Its reverse "SU" is the child-in-law.
    static const QHash<QString, const char *> married = {
        {QStringLiteral("S"), "KinshipSpouse"},          {QStringLiteral("SD"), "KinshipStepParent"},
        {QStringLiteral("US"), "KinshipStepChild"},      {QStringLiteral("DS"), "KinshipParentInLaw"},
        {QStringLiteral("SU"), "KinshipChildInLaw"},     {QStringLiteral("SUD"), "KinshipSiblingInLaw"},
        {QStringLiteral("UDS"), "KinshipSiblingInLaw"},
    };
    const auto it = married.constFind(shape);
    // A shape outside the table has no term.
    return it == married.cend() ? QString() : Sexed(*it, sex);
}

QStringList KinshipWords(const DiagramDocument &document, const Connection &connection)
{
    const QString there = KinshipTerm(document, connection);
    const QString back = KinshipTerm(document, Reversed(document, connection));
    // Gives both sentences or none. A connection without steps stops here too, before front() and
    // back() are used.
    if (there.isEmpty() || back.isEmpty())
        return {};
    const QString first = PersonName(document, connection.steps.front().from);
    const QString last = PersonName(document, connection.steps.back().to);
    const QString sentence = Text(QStringLiteral("KinshipSentence"));
    // The arg call with three texts fills the places in one pass, so a name that contains "%3" is
    // kept as written.
    return {sentence.arg(first, last, there), sentence.arg(last, first, back)};
}

} // namespace relmap
