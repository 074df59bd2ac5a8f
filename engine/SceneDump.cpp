/*
 * Describes the scene as JSON for automation and turns target strings into objects and screen
 * points. Dump and the tag lookup both follow scene order, so counting the active entries with a
 * tag in the dump, from 0, gives the N for #Tag:N. TargetPoint builds on ResolveTarget and adds
 * the visibility checks. A failed lookup writes its message through error, which must therefore
 * point to a string.
 */
#include "engine/SceneDump.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <QJsonObject>

#include <cmath>

namespace relmap {

namespace {
double rounded(double v)
{
    // Keeps two decimals: 12.3456 becomes 12.35.
    return std::round(v * 100.0) / 100.0;
}
} // namespace

QJsonArray SceneDump::Dump(const Engine &engine)
{
    QJsonArray out;
    for (GameObject *o : engine.objectsInSceneOrder()) {
        QJsonObject entry{
            {"path", o->path()}, {"name", o->name()}, {"tag", o->tag()}, {"active", o->activeInHierarchy()}};
        if (const auto r = o->screenRect())
            entry["rect"] =
                QJsonArray{rounded(r->x()), rounded(r->y()), rounded(r->width()), rounded(r->height())};
        else
            entry["rect"] = QJsonValue::Null;
        for (const auto &c : o->components()) {
            // The first component that offers a text wins. The value is looked for separately, so
            // the two may come from different components.
            if (!entry.contains("text"))
                if (const auto text = c->dumpText())
                    entry["text"] = *text;
            if (!entry.contains("value"))
                if (const auto value = c->dumpValue())
                    entry["value"] = *value;
        }
        out.append(entry);
    }
    return out;
}

GameObject *SceneDump::ResolveTarget(const Engine &engine, const QString &target, QString *error)
{
    if (target.startsWith(QLatin1Char('@'))) {
        GameObject *o = engine.FindByPath(target.mid(1));
        if (!o)
            *error = QStringLiteral("no object at %1").arg(target);
        return o;
    }
    if (target.startsWith(QLatin1Char('#'))) {
        QString tag = target.mid(1);
        int index = 0;
        // The last colon splits off the index: #Slot:2 is tag Slot, index 2. A tag that itself
        // contains a colon therefore needs an index after it.
        if (const int colon = tag.lastIndexOf(QLatin1Char(':')); colon >= 0) {
            bool ok = false;
            index = tag.mid(colon + 1).toInt(&ok);
            if (!ok || index < 0) {
                *error = QStringLiteral("bad index in %1").arg(target);
                return nullptr;
            }
            tag.truncate(colon);
        }
        std::vector<GameObject *> tagged;
        for (GameObject *o : engine.objectsInSceneOrder())
            if (o->tag() == tag && o->activeInHierarchy())
                tagged.push_back(o);
        if (index >= int(tagged.size())) {
            *error = tagged.empty()
                         ? QStringLiteral("no active object tagged %1").arg(tag)
                         : QStringLiteral("only %1 active objects tagged %2").arg(tagged.size()).arg(tag);
            return nullptr;
        }
        return tagged[size_t(index)];
    }
    *error = QStringLiteral("%1 is not a target (@Path, #Tag or #Tag:N)").arg(target);
    return nullptr;
}

bool SceneDump::TargetPoint(const Engine &engine, const QString &target, QPointF *point, QString *error)
{
    GameObject *o = ResolveTarget(engine, target, error);
    if (!o)
        return false;
    // The path branch of ResolveTarget doesn't look at activity, unlike the tag branch, so it is
    // checked here.
    if (!o->activeInHierarchy()) {
        *error = QStringLiteral("%1 is not visible (inactive)").arg(target);
        return false;
    }
    const auto r = o->screenRect();
    if (!r) {
        *error = QStringLiteral("%1 has no rect to aim at").arg(target);
        return false;
    }
    // Only the centre has to be on screen, so a partly hidden rect can still pass. The point is
    // written only after this last check.
    const QRectF screen(0, 0, engine.screenSize().width(), engine.screenSize().height());
    if (!screen.contains(r->center())) {
        *error = QStringLiteral("%1 is not visible (off screen)").arg(target);
        return false;
    }
    *point = r->center();
    return true;
}

} // namespace relmap
