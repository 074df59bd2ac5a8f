#pragma once

#include "model/DiagramDocument.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace relmap {

// What the first person of a step is of the second: Father means "from is to's father", Child
// "from is to's child". Relation and Group steps join two persons at ends of the same relation or in
// the same group.
enum class LinkKind { Father, Mother, Child, Spouse, Relation, Group };

struct ConnectionStep
{
    QString from, to;
    LinkKind kind = LinkKind::Spouse;
    // The relation or group the step goes through; empty for family links.
    QString via;

    friend bool operator==(const ConnectionStep &, const ConnectionStep &) = default;
};

struct Connection
{
    bool connected = false;
    // True when only shared groups join the two: no path over family links and relations exists.
    bool byGroups = false;
    std::vector<ConnectionStep> steps;

    // The persons along the way, the first and the last included.
    QStringList persons() const;
    bool familyOnly() const;
};

// The shortest connection from one person to another over family links (father, mother, spouse,
// child) and relations, one step each; shared groups, one step each, only when nothing else joins
// them. Unknown ids are not connected; a person is connected to itself in no steps.
Connection FindConnection(const DiagramDocument &document, const QString &from, const QString &to);

// The steps in words in the display language: "Anna — mother of → Ben — spouse of → Carl",
// "Dan — colleagues (relation) — Eve". Empty when not connected.
QString ConnectionWords(const DiagramDocument &document, const Connection &connection);

// What the first person of a path over family links only is of the last ("aunt", "いとこ"), in the
// display language; empty for other paths and for kinships without a name. Sex is not stored: a
// person is male or female only as someone's father or mother, and the neutral word serves
// otherwise; Japanese forms that need an elder or younger sibling use the neutral one.
QString KinshipTerm(const DiagramDocument &document, const Connection &connection);

// Both ways round: "Anna is Ben's aunt.", "Ben is Anna's nephew."; empty when either has no name.
QStringList KinshipWords(const DiagramDocument &document, const Connection &connection);

} // namespace relmap
