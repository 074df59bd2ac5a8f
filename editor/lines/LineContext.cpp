#include "editor/lines/LineContext.h"

#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"

namespace relmap::LineControler {

QRectF LineContext::BodyBox(const GameObject *node)
{
    const BoxCollider2D *box = node ? node->GetComponent<BoxCollider2D>() : nullptr;
    return box ? node->localToWorld().mapRect(box->localBox()) : QRectF();
}

QRectF LineContext::WorldRect(const GameObject *part)
{
    return part ? part->localToWorld().mapRect(part->rect()) : QRectF();
}

std::vector<QRectF> LineContext::avoidBoxes() const
{
    std::vector<QRectF> boxes;
    for (const auto &nodes : {personNodes(), relationNodes()})
        for (const GameObject *n : nodes)
            if (const QRectF b = BodyBox(n); !b.isNull())
                boxes.push_back(b);
    return boxes;
}

} // namespace relmap::LineControler
