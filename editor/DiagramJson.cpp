#include "editor/DiagramJson.h"

#include "editor/Common.h"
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
    auto at = [&](const NodeController *c) { return TextPosition(c->gameObject()->position(), offset, zoom); };
    for (PersonController *p : common.GetPersons())
        document.append(p->person, at(p));
    for (RelationController *c : common.GetRelations())
        document.append(c->relation, at(c));
    for (GroupController *c : common.GetGroups())
        document.append(c->group, at(c));
    return document;
}

bool ToJson(QPointF offset, QString *text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    return SceneDocument(*common, offset).ToText(text, error);
}

bool FromJson(const QString &text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    DiagramDocument document;
    document.config = common->config();
    const bool read = document.FromText(text, error);
    common->config() = document.config;
    auto failed = [error](const QString &what) {
        if (error)
            *error = what + QStringLiteral(": the node cannot be made");
        return false;
    };
    // The records read before a member that cannot be read get their nodes too.
    for (const auto &[r, at] : document.persons()) {
        GameObject *node = common->createPersonObject(at);
        auto *c = node ? node->GetComponent<PersonController>() : nullptr;
        if (!c)
            return failed(QStringLiteral("person %1").arg(r.ID));
        c->person = r;
    }
    for (const auto &[r, at] : document.relations()) {
        GameObject *node = common->createRelationObject(at);
        auto *c = node ? node->GetComponent<RelationController>() : nullptr;
        if (!c)
            return failed(QStringLiteral("relation %1").arg(r.ID));
        c->relation = r;
    }
    for (const auto &[r, at] : document.groups()) {
        GameObject *node = common->createGroupObject(at);
        auto *c = node ? node->GetComponent<GroupController>() : nullptr;
        if (!c)
            return failed(QStringLiteral("group %1").arg(r.ID));
        c->group = r;
    }
    if (!read)
        return false;
    common->isForceUpdate = true;
    return true;
}

} // namespace JsonHelper

} // namespace relmap
