#pragma once

#include <QJsonArray>
#include <QPointF>
#include <QString>

namespace relmap {

class Engine;
class GameObject;

// Scene inspection for automation: the JSON dump of the tree and pointer targets by path or tag.
class SceneDump
{
public:
    // One object per scene object in scene order: path, name, tag, active (in hierarchy), rect
    // ([x, y, w, h] on screen, pixels, top-left origin, or null), and text / value where a component
    // provides them.
    static QJsonArray Dump(const Engine &engine);

    // "@Path/From/Root", "#Tag" or "#Tag:N" (the N-th active object with the tag, scene order, from 0).
    // Returns the object or nullptr with error set.
    static GameObject *ResolveTarget(const Engine &engine, const QString &target, QString *error);
    // The centre of the object's rect on screen (top-left origin), or false with error set when it
    // has no rect, is inactive or lies off screen.
    static bool TargetPoint(const Engine &engine, const QString &target, QPointF *point, QString *error);
};

} // namespace relmap
