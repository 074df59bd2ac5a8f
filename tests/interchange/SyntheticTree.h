/*
 * Writes a family tree as GEDCOM text, generation by generation, until the wanted number of
 * persons is reached or a generation has no couples left. Person records and their family links
 * are collected in two lists that run in step, as links are added after the person is made. Family
 * records are gathered apart, and everything is joined at the end.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace relmap::testing {

// A GEDCOM family tree of about `persons` persons, the same for the same seed: root couples, each
// couple with up to four children who marry persons from outside the tree, over as many
// generations as it takes; dates, places and notes as genealogy programs write them.
inline QByteArray SyntheticGedcom(int persons, uint32_t seed = 7)
{
    // A linear congruential generator: the unsigned state wraps at 32 bits, and the shift drops
    // the low bits, which repeat soonest. The range must not be 0. One more call anywhere changes
    // all later values and so the whole tree.
    uint32_t state = seed;
    auto next = [&](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    struct Couple
    {
        int husband, wife, year;
    };
    QByteArray out = "0 HEAD\n1 SOUR SYNTH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    QByteArray families;
    int count = 0, familyCount = 0;
    std::vector<QByteArray> links; // per person: FAMC/FAMS lines
    std::vector<QByteArray> bodies;
    // Ids start at 1, so person id sits at index id - 1 in both lists. The id in the name keeps
    // names apart, as in "Adam 1 /Root/".
    auto person = [&](const char *given, const QByteArray &surname, int year) {
        const int id = ++count;
        bodies.push_back(QByteArray("0 @I") + QByteArray::number(id) + "@ INDI\n1 NAME " + given + " " +
                         QByteArray::number(id) + " /" + surname + "/\n1 BIRT\n2 DATE " +
                         QByteArray::number(1 + next(28)) + " MAR " + QByteArray::number(year) +
                         "\n2 PLAC Town " + QByteArray::number(next(50)) + "\n1 NOTE Some notes about person " +
                         QByteArray::number(id) + "\n2 CONT on a second line\n");
        links.emplace_back();
        return id;
    };
    std::vector<Couple> current;
    // The count is checked between couples, so asking for 1 person gives 2, and asking for 0 gives
    // a file with no persons.
    while (count < persons && current.size() < 4) {
        const int h = person("Adam", "Root", 1700), w = person("Eve", "Root", 1702);
        current.push_back({h, w, 1700});
    }
    while (count < persons && !current.empty()) {
        std::vector<Couple> nextGeneration;
        for (const Couple &c : current) {
            const int f = ++familyCount;
            QByteArray family = "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(c.husband) +
                                "@\n1 WIFE @I" + QByteArray::number(c.wife) + "@\n";
            links[c.husband - 1] += "1 FAMS @F" + QByteArray::number(f) + "@\n";
            links[c.wife - 1] += "1 FAMS @F" + QByteArray::number(f) + "@\n";
            const int children = int(1 + next(4));
            for (int k = 0; k < children && count < persons; ++k) {
                const int year = c.year + 22 + int(next(15));
                const bool son = next(2);
                const int child = person(son ? "Son" : "Daughter", "Tree", year);
                family += "1 CHIL @I" + QByteArray::number(child) + "@\n";
                links[child - 1] += "1 FAMC @F" + QByteArray::number(f) + "@\n";
                // About three in four children marry, as long as there is room for the partner.
                // Only these couples carry the tree on.
                if (count < persons && next(4) != 0) {
                    const int partner = person(son ? "Wife" : "Husband", "Outside", year);
                    nextGeneration.push_back(son ? Couple{child, partner, year} : Couple{partner, child, year});
                }
            }
            families += family;
        }
        current = std::move(nextGeneration);
    }
    // Links are lines of level 1, so they have to follow directly after the body of their own
    // person.
    for (size_t i = 0; i < bodies.size(); ++i)
        out += bodies[i] + links[i];
    return out + families + "0 TRLR\n";
}

} // namespace relmap::testing
