#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace relmap {

class GameObject;

namespace LineControler {

// The line objects of one lines area by the IDs their records name, so a look-up touches only the
// lines of one node instead of every line. Keys of a line never change once it is made. Taken anew
// from the lines area on the first use of each frame (lines destroyed before are freed by then) and
// kept up to date with the lines made during the frame; a line destroyed this frame is skipped.
class LineIndex
{
public:
    using Entry = std::pair<long long, GameObject *>; // scene order, line

    // Lines whose record's baseID is id, in scene order.
    const std::vector<Entry> &withBase(GameObject *canvas, const QString &id);
    // Tree lines whose spouse, father or mother is id, in scene order.
    const std::vector<Entry> &pointingAt(GameObject *canvas, const QString &id);
    // A line just made below canvas, its record written.
    void Added(GameObject *canvas, GameObject *line);

private:
    void sync(GameObject *canvas);
    void add(GameObject *line);

    long long m_frame = -1;
    GameObject *m_canvas = nullptr;
    long long m_next = 0;
    QHash<QString, std::vector<Entry>> m_base, m_kin;
    const std::vector<Entry> m_none;
};

} // namespace LineControler

} // namespace relmap
