/*
 * Moves the open diagram between its document and its text, and rebuilds a document from the live
 * nodes for comparison. Saving reads the document that DiagramEdits keeps, not the nodes, so both
 * have to follow every edit.
 */
#include "editor/DiagramJson.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/GameObject.h"
#include "model/DiagramDocument.h"
#include "model/JsonHelper.h"

namespace relmap {

namespace JsonHelper {

DiagramDocument SceneDocument(const Common &common, QPointF offset)
{
    const Config &config = common.config();
    const float zoom = config.DisplayScale;
    DiagramDocument document;
    document.config = config;
    // Undoes the canvas offset and the zoom, so the same diagram gives equal documents however it
    // is panned or scaled.
    auto at = [&](const NodeController *c) { return TextPosition(c->gameObject()->position(), offset, zoom); };
    for (PersonController *p : common.GetPersons())
        document.append(p->person(), at(p));
    for (RelationController *c : common.GetRelations())
        document.append(c->relation(), at(c));
    for (GroupController *c : common.GetGroups())
        document.append(c->group(), at(c));
    return document;
}

bool ToJson(QString *text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    return common->edits().document().ToText(text, error);
}

bool FromJson(const QString &text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    if (!common->edits().Load(text, error))
        return false;
    // Reached only when the whole text was read: after a failed load the nodes made so far stay,
    // but no redraw is asked for here.
    common->isForceUpdate = true;
    return true;
}

} // namespace JsonHelper

} // namespace relmap
