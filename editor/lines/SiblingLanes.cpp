/*
 * Shares out lanes so that horizontal runs close in height and overlapping in extent do not lie on
 * one another. Assign numbers a whole set afresh, FreeLane fits one run in among lanes already
 * given, and Offset turns a lane number into a signed shift. The results depend on the arguments
 * alone, and lo must not exceed hi in a stretch.
 */
#include "editor/lines/SiblingLanes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace relmap::LineControler::SiblingLanes {

std::vector<int> Assign(const std::vector<Stretch> &stretches, double sameHeight, double clearance)
{
    std::vector<int> lanes(stretches.size(), 0);
    std::vector<size_t> order(stretches.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Stretch &x = stretches[a], &y = stretches[b];
        if (x.height != y.height)
            return x.height < y.height;
        return a < b;
    });
    // Runs of nearly equal heights, each shared out among lanes left to right (interval colouring:
    // as few lanes as the most runs over one point).
    for (size_t s = 0; s < order.size();) {
        // Each height is compared with the one before it, not with the band's first: with
        // sameHeight 10, the heights 0, 8 and 16 form one band.
        size_t e = s + 1;
        while (e < order.size() && stretches[order[e]].height - stretches[order[e - 1]].height < sameHeight)
            ++e;
        std::vector<size_t> band(order.begin() + s, order.begin() + e);
        std::sort(band.begin(), band.end(), [&](size_t a, size_t b) {
            const Stretch &x = stretches[a], &y = stretches[b];
            if (x.lo != y.lo)
                return x.lo < y.lo;
            if (x.family != y.family)
                return x.family < y.family;
            return a < b;
        });
        std::vector<double> laneEnd; // right end of the last run in each lane
        for (size_t i : band) {
            const Stretch &st = stretches[i];
            // With clearance 20, the runs 0 to 100, 50 to 150 and 120 to 200 get lanes 0, 1 and 0:
            // the third starts exactly 20 past the first, which is enough.
            size_t lane = 0;
            while (lane < laneEnd.size() && laneEnd[lane] + clearance > st.lo)
                ++lane;
            if (lane == laneEnd.size())
                laneEnd.push_back(st.hi);
            else
                laneEnd[lane] = st.hi;
            lanes[i] = int(lane);
        }
        s = e;
    }
    return lanes;
}

int FreeLane(const Stretch &stretch, const std::vector<Stretch> &others, const std::vector<int> &lanes,
             double sameHeight, double clearance)
{
    std::vector<int> taken;
    for (size_t i = 0; i < others.size() && i < lanes.size(); ++i) {
        const Stretch &o = others[i];
        if (o.family != stretch.family && std::abs(o.height - stretch.height) < sameHeight && o.hi + clearance > stretch.lo &&
            stretch.hi + clearance > o.lo)
            taken.push_back(lanes[i]);
    }
    std::sort(taken.begin(), taken.end());
    // In sorted order the first gap is the answer: taken lanes 0, 0 and 2 give 1, the repeated 0
    // matching neither test.
    int lane = 0;
    for (int t : taken)
        if (t == lane)
            ++lane;
        else if (t > lane)
            break;
    return lane;
}

double Offset(int lane, double step)
{
    // Lanes 1 and 2 share k = 1, lanes 3 and 4 share k = 2: with step 28, lanes 1 to 4 shift by
    // 28, -28, 56 and -56.
    const int k = (lane + 1) / 2;
    return (lane % 2 ? 1 : -1) * k * step;
}

} // namespace relmap::LineControler::SiblingLanes
