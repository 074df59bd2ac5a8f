#include "editor/lines/LineIndex.h"

#include "editor/lines/LineHelper.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace relmap::LineControler {

void LineIndex::sync(GameObject *canvas)
{
    const long long frame = Time::frameCount();
    if (frame == m_frame && canvas == m_canvas)
        return;
    m_frame = frame;
    m_canvas = canvas;
    m_next = 0;
    m_base.clear();
    m_kin.clear();
    for (GameObject *line : LineHelper::liveLines(canvas))
        add(line);
}

void LineIndex::add(GameObject *line)
{
    const MyLine *r = LineHelper::record(line);
    if (!r)
        return;
    const Entry e{m_next++, line};
    m_base[r->baseID].push_back(e);
    if (r->type != MyLineType::Person)
        return;
    for (const QString *id : {&r->spouseID, &r->fatherID, &r->motherID})
        if (!id->isEmpty()) {
            auto &bucket = m_kin[*id];
            // Father and mother may be the same person in a damaged text: list the line once.
            if (bucket.empty() || bucket.back().second != line)
                bucket.push_back(e);
        }
}

const std::vector<LineIndex::Entry> &LineIndex::withBase(GameObject *canvas, const QString &id)
{
    sync(canvas);
    auto it = m_base.constFind(id);
    return it == m_base.constEnd() ? m_none : *it;
}

const std::vector<LineIndex::Entry> &LineIndex::pointingAt(GameObject *canvas, const QString &id)
{
    sync(canvas);
    auto it = m_kin.constFind(id);
    return it == m_kin.constEnd() ? m_none : *it;
}

void LineIndex::Added(GameObject *canvas, GameObject *line)
{
    sync(canvas);
    add(line);
}

} // namespace relmap::LineControler
