#pragma once

#include "model/MyDiagram.h"

#include <QHash>
#include <QPointF>

#include <algorithm>
#include <tuple>
#include <vector>

namespace relmap::testing {

// What a round trip through GEDCOM must keep: the persons in order with their texts, their links
// by position in the list, whether they have a picture, the relations between two persons, and
// where everything stands. Identifiers are new on every import, so they are left out.
struct FamilyShape
{
    using PersonRow = std::tuple<QString, QString, QString, int, int, int, bool>;
    using RelationRow = std::tuple<QString, int, int>;
    std::vector<PersonRow> persons;
    std::vector<RelationRow> relations;
    std::vector<QPointF> positions;

    static FamilyShape Of(const MyDiagram &d)
    {
        QHash<QString, int> at;
        for (int i = 0; i < d.Persons.size(); ++i)
            at.insert(d.Persons[i].ID, i);
        auto index = [&](const QString &id) { return id.isEmpty() ? -1 : at.value(id, -2); };
        FamilyShape shape;
        for (const MyPerson &p : d.Persons) {
            shape.persons.emplace_back(p.Name, p.Nickname, p.Memo, index(p.FatherID), index(p.MotherID),
                                       index(p.SpouseID), !p.PictureBase64.isEmpty());
            shape.positions.emplace_back(p.x, p.y);
        }
        std::vector<std::pair<RelationRow, QPointF>> relations;
        for (const MyRelation &r : d.Relations)
            if (r.Persons.size() == 2)
                relations.push_back({{r.Name, index(r.Persons[0].PersonID), index(r.Persons[1].PersonID)},
                                     QPointF(r.x, r.y)});
        std::stable_sort(relations.begin(), relations.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[row, position] : relations) {
            shape.relations.push_back(row);
            shape.positions.push_back(position);
        }
        return shape;
    }

    friend bool operator==(const FamilyShape &, const FamilyShape &) = default;
};

} // namespace relmap::testing
