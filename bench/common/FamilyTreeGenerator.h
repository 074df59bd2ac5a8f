#pragma once

#include "model/MyDiagram.h"

#include <QByteArray>

#include <cstdint>

namespace relmap::bench {

// A family tree shaped like the ones genealogy users keep: a few root couples, about fifteen
// generations, every couple with two to five children, some of whom marry a person from outside the
// tree, and some persons married twice with children of both marriages. Births, deaths, places and
// notes as genealogy programs write them. The same options give the same tree, byte for byte.
struct FamilyTreeOptions
{
    int persons = 10000;
    uint32_t seed = 1;
    int generations = 15;
    // When set, this many persons (the first ones) name it as their OBJE FILE picture.
    QByteArray pictureFile;
    int picturedPersons = 0;
};

// The tree as a GEDCOM 5.5.1 file in UTF-8 with exactly options.persons persons.
QByteArray FamilyTreeGedcom(const FamilyTreeOptions &options);

// The same tree imported as the app imports it (laid out as a family tree); pictures are not read.
MyDiagram FamilyTreeDiagram(const FamilyTreeOptions &options);

} // namespace relmap::bench
