#pragma once

#include <QString>

#include <vector>

namespace relmap::LineControler {

// Family-tree sibling lines run across at the middle height between parents and child. Two families
// whose children stand on the same row would share that height, and where their stretches overlap
// the lines merge into one that reads as joining everybody. Each family keeps the middle height
// unless it overlaps another there; then overlapping families take lanes just above and below it.
namespace SiblingLanes {

// One family's horizontal run at one height, in canvas units.
struct Stretch
{
    QString family; // the parents' identifiers; orders equal stretches the same every time
    double height = 0, lo = 0, hi = 0;
};

// The lane of each stretch (0 keeps the middle height), in input order: stretches at heights that
// differ by less than `sameHeight` and whose runs come nearer than `clearance` get different lanes.
std::vector<int> Assign(const std::vector<Stretch> &stretches, double sameHeight, double clearance);

// The lowest lane for one stretch that none of the other families' stretches (with their lanes) takes
// where they meet it: a family moved gets a lane of its own while the lines already drawn keep theirs.
int FreeLane(const Stretch &stretch, const std::vector<Stretch> &others, const std::vector<int> &lanes,
             double sameHeight, double clearance);

// Canvas units at zoom 1: between two lanes, and the least room between two runs in one lane.
inline constexpr double kStep = 28;
inline constexpr double kClearance = 20;

// The shift of a lane from the middle height: 0, +step, -step, +2 step, ...
double Offset(int lane, double step);

} // namespace SiblingLanes

} // namespace relmap::LineControler
