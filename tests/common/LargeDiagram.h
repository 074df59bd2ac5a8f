/*
 * Builds the JSON text of a big diagram purely from loop indices, so each call returns the same
 * text and every ID referred to exists.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace relmap::test {

// 2,000 persons in a family tree laid out in a grid of 40 columns, each the child of the person above
// and married to a neighbour; 1,000 relations of two or three persons between them; 50 groups of 40.
inline QString LargeDiagramText()
{
    QStringList persons, relations, groups;
    // Flipping the lowest bit pairs spouses both ways (p6 with p7, p7 with p6); the first row, i
    // below 40, gets an empty FatherID.
    for (int i = 0; i < 2000; ++i)
        persons << QStringLiteral(
                       R"({"ID":"p%1","Name":"Person %1","DisplayType":0,"ObjectScale":1,"x":%2,"y":%3,)"
                       R"("FatherID":"%4","SpouseID":"%5"})")
                       .arg(i)
                       .arg(-6400 + (i % 40) * 320)
                       .arg(5000 - (i / 40) * 200)
                       .arg(i >= 40 ? QStringLiteral("p%1").arg(i - 40) : QString())
                       .arg(QStringLiteral("p%1").arg(i ^ 1));
    for (int i = 0; i < 1000; ++i) {
        // One end is even and the other odd, so they never coincide; the modulo wraps the last
        // relation, 999, to p1998 and p39.
        QString ends =
            QStringLiteral(R"({"PersonID":"p%1"},{"PersonID":"p%2"})").arg(i * 2).arg((i * 2 + 41) % 2000);
        // The third person never repeats an end, as 5 * i would have to be 1997 or 38 modulo 2000;
        // relation 0 joins p0, p41 and p3.
        if (i % 3 == 0)
            ends += QStringLiteral(R"(,{"PersonID":"p%1"})").arg((i * 7 + 3) % 2000);
        // Offsets of 160 and 100 put relations midway between person columns and rows.
        relations << QStringLiteral(
                         R"({"ID":"r%1","Name":"R %1","ObjectScale":1,"x":%2,"y":%3,"Persons":[%4]})")
                         .arg(i)
                         .arg(-6240 + (i % 40) * 320)
                         .arg(4900 - (i / 40) * 400)
                         .arg(ends);
    }
    for (int g = 0; g < 50; ++g) {
        QStringList members;
        // Group g is exactly grid row g, so nobody is in two groups.
        for (int m = 0; m < 40; ++m)
            members << QStringLiteral("\"p%1\"").arg(g * 40 + m);
        groups << QStringLiteral(R"({"ID":"g%1","Name":"Group %1","ObjectScale":1,"personIDs":[%2]})")
                      .arg(g)
                      .arg(members.join(','));
    }
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":140,"CanvasSizeHeight":110,"Mode":1},)"
                          R"("Persons":[%1],"Relations":[%2],"Groups":[%3]})")
        .arg(persons.join(','), relations.join(','), groups.join(','));
}

} // namespace relmap::test
