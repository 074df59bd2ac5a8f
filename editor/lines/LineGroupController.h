#pragma once

#include <QString>
#include <QStringList>

namespace relmap {

class GameObject;
struct Group;

namespace LineControler {

class LineContext;

// The frame round a group's members, with its translucent fill; the group's node sits at its upper
// left corner.
namespace LineGroupController {

void RefreshLinesGroup(LineContext &ctx, GameObject *canvas, GameObject *baseGroup);
void drawLineGroup(LineContext &ctx, GameObject *canvas, GameObject *baseGroup);
GameObject *findLine(GameObject *canvas, const QString &groupID, const QStringList &members);
GameObject *findOrMakeLine(LineContext &ctx, GameObject *canvas, const Group &g);

} // namespace LineGroupController

} // namespace LineControler

} // namespace relmap
