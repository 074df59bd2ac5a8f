#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace relmap {

class GameObject;

namespace LineControler {

// The line objects of one lines area by the IDs their records name, so a look-up touches only the
// lines of one node instead of every line. Keys of a line never change once it is made. Kept across
// frames: a line made through Added is indexed at once, and a LineIndexEntry on it takes it out when
// it is freed. Lines that appear below the area some other way show in its child count, which sends
// the index back to one scan of the area. A line destroyed but not yet freed is still listed; look-ups
// skip it.
class LineIndex
{
public:
    using Entry = std::pair<long long, GameObject *>; // scene order, line

    LineIndex();
    ~LineIndex();
    LineIndex(const LineIndex &) = delete;
    LineIndex &operator=(const LineIndex &) = delete;

    // Lines filed under this key, in scene order: a tree line or a group frame under its baseID, a
    // relation line under EndKey of its relation and person (a relation's lines are found one end at
    // a time; under the relation's ID alone each look-up would walk all of them).
    const std::vector<Entry> &withBase(GameObject *canvas, const QString &key);
    static QString EndKey(const QString &relationID, const QString &personID);
    // Tree lines whose spouse, father or mother is id, in scene order.
    const std::vector<Entry> &pointingAt(GameObject *canvas, const QString &id);
    // A line just made below canvas, its record written.
    void Added(GameObject *canvas, GameObject *line);

    // Every indexed line, in scene order (for checks against a scan of the area).
    std::vector<GameObject *> lines() const;
    // How often the index was taken anew from the area.
    int rescans() const;

    // Shared with the entries on the lines, which may outlive the index.
    struct Tables;
    // A line of these tables is being freed.
    static void Freed(Tables &tables, GameObject *line, long long serial);

private:
    void sync(GameObject *canvas);
    void rescan(GameObject *canvas);

    std::shared_ptr<Tables> m_tables;
};

} // namespace LineControler

} // namespace relmap
