#pragma once

#include "model/MyConfig.h"
#include "model/MyGroup.h"
#include "model/MyPerson.h"
#include "model/MyRelation.h"

#include <QList>

namespace relmap {

// The diagram text as a record. It carries no time stamp: the store keeps the time of saving.
struct MyDiagram
{
    MyConfig Config;
    QList<MyPerson> Persons;
    QList<MyRelation> Relations;
    QList<MyGroup> Groups;

    friend bool operator==(const MyDiagram &, const MyDiagram &) = default;
};

} // namespace relmap
