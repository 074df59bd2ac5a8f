/*
 * Measures the drawn bodies of the given nodes in the objects area's units and, if they reach past
 * the canvas rectangle, enlarges the diagram's settings through DiagramEdits.
 */
#include "editor/CanvasGrowth.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/lines/LineContext.h"
#include "engine/GameObject.h"
#include "interchange/TreeArrange.h"

#include <QTransform>

namespace relmap::CanvasGrowth {

bool Hold(Common &common, const std::vector<GameObject *> &nodes)
{
    GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    if (!area)
        return false;
    // Node places are kept in the objects area's units, where the canvas is centred on the origin.
    const QTransform toArea = area->localToWorld().inverted();
    QRectF bounds;
    for (GameObject *node : nodes)
        if (const QRectF body = LineControler::LineContext::BodyBox(node, nullptr); !body.isNull())
            bounds |= toArea.mapRect(body);
    const Config &config = common.config();
    // A node without a body box adds nothing; when none has one, bounds stays invalid and the
    // canvas is left alone.
    if (!bounds.isValid() || CanvasRect(config.CanvasSizeWidth, config.CanvasSizeHeight).contains(bounds))
        return false;
    // Grown on a copy, so the document's config changes only through ChangeSettings.
    Config grown = config;
    GrowCanvas(grown, bounds);
    if (grown.CanvasSizeWidth == common.config().CanvasSizeWidth &&
        grown.CanvasSizeHeight == common.config().CanvasSizeHeight)
        return false;
    DiagramEdits &edits = common.edits();
    return edits.ChangeSettings(grown, edits.entryInfo());
}

} // namespace relmap::CanvasGrowth
