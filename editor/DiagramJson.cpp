/*
 * Writes the open diagram to text and builds nodes from text, both through the Common of the
 * editor screen, without which they fail. Saving turns the settings and each node's record into
 * storable records and writes them once all have passed. Loading reads such records, applies the
 * settings, then makes persons, relations and groups in that order and fills their controllers
 * directly, with no undo step.
 */
#include "editor/DiagramJson.h"

#include "editor/Common.h"
#include "editor/GroupController.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/GameObject.h"
#include "model/DecodedPictures.h"
#include "model/DiagramText.h"
#include "model/JsonHelper.h"

namespace relmap {

namespace JsonHelper {

namespace {

// A picture that is there but gives no text would be stored as "no picture": fail the save instead.
bool encoded(const TexturePtr &picture, const QString &text, const QString &what, QString *error)
{
    // No picture and no text passes, since that is how an absent picture is stored; only a picture
    // that gave no text is refused.
    if (picture && text.isEmpty()) {
        if (error)
            *error = QStringLiteral("The picture of %1 cannot be encoded.").arg(what);
        return false;
    }
    return true;
}

QPointF at(const MyPerson &r) { return {r.x, r.y}; }
QPointF at(const MyRelation &r) { return {r.x, r.y}; }
QPointF at(const MyGroup &r) { return {r.x, r.y}; }

} // namespace

// The first picture that fails ends the save. The caller's string is written only at the very end,
// so after a failure it is unchanged.
bool ToJson(QPointF offset, QString *text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    const Config &config = common->config();
    const float zoom = config.DisplayScale;
    MyDiagram diagram;
    diagram.Config = ToMyConfig(config);
    if (!encoded(config.Background, diagram.Config.BackgroundBase64, QStringLiteral("the background"), error))
        return false;
    for (PersonController *p : common->GetPersons()) {
        MyPerson r = ToMyPerson(p->person, TextPosition(p->gameObject()->position(), offset, zoom));
        if (!encoded(p->person.Picture, r.PictureBase64, QStringLiteral("a person"), error))
            return false;
        diagram.Persons.append(std::move(r));
    }
    for (RelationController *c : common->GetRelations()) {
        MyRelation r = ToMyRelation(c->relation, TextPosition(c->gameObject()->position(), offset, zoom));
        if (!encoded(c->relation.Picture, r.PictureBase64, QStringLiteral("a relation"), error))
            return false;
        diagram.Relations.append(std::move(r));
    }
    for (GroupController *c : common->GetGroups()) {
        MyGroup r = ToMyGroup(c->group, TextPosition(c->gameObject()->position(), offset, zoom));
        if (!encoded(c->group.Picture, r.PictureBase64, QStringLiteral("a group"), error))
            return false;
        diagram.Groups.append(std::move(r));
    }
    *text = DiagramText::Write(diagram);
    return true;
}

// Nodes are added to whatever is already in the scene. After a failure the settings and nodes made
// up to then stay in place.
bool FromJson(const QString &text, QString *error)
{
    Common *common = Common::Find();
    if (!common) {
        if (error)
            *error = QStringLiteral("The editor screen is not up.");
        return false;
    }
    // failed() below tells its two cases apart by whether error is empty, so an old message must
    // not linger.
    if (error)
        error->clear();
    MyDiagram diagram;
    if (!DiagramText::Read(text, &diagram, error))
        return false;
    const DecodedPictures pictures(diagram);
    if (!ApplyConfig(diagram.Config, common->config(), error, &pictures))
        return false;
    auto failed = [error](const QString &what) {
        // For a person with id p1 this gives "person p1: the node cannot be made" when there is no
        // message yet, otherwise "person p1: " followed by the conversion's reason.
        if (error)
            *error = error->isEmpty() ? what + QStringLiteral(": the node cannot be made") : what + QStringLiteral(": ") + *error;
        return false;
    };
    for (const MyPerson &r : diagram.Persons) {
        GameObject *node = common->createPersonObject(at(r));
        auto *c = node ? node->GetComponent<PersonController>() : nullptr;
        if (!c)
            return failed(QStringLiteral("person %1").arg(r.ID));
        if (!ToPerson(r, c->person, error, &pictures))
            return failed(QStringLiteral("person %1").arg(r.ID));
    }
    for (const MyRelation &r : diagram.Relations) {
        GameObject *node = common->createRelationObject(at(r));
        auto *c = node ? node->GetComponent<RelationController>() : nullptr;
        if (!c || !ToRelation(r, c->relation, error, &pictures))
            return failed(QStringLiteral("relation %1").arg(r.ID));
    }
    for (const MyGroup &r : diagram.Groups) {
        GameObject *node = common->createGroupObject(at(r));
        auto *c = node ? node->GetComponent<GroupController>() : nullptr;
        if (!c || !ToGroup(r, c->group, error, &pictures))
            return failed(QStringLiteral("group %1").arg(r.ID));
    }
    // The controllers were filled without DiagramEdits announcing anything, so this flag is what
    // asks for the full redraw.
    common->isForceUpdate = true;
    return true;
}

} // namespace JsonHelper

} // namespace relmap
