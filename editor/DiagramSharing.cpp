/*
 * Starts the picture export for the share button, dropping the click when none is plugged in or
 * one is already running.
 */
#include "editor/DiagramSharing.h"

#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "engine/GameObject.h"
#include "platform/Analytics.h"

namespace relmap {

DiagramSharing *DiagramSharing::Find()
{
    GameObject *o = GameObject::FindWithTag(EditorTags::GameController);
    return o ? o->GetComponent<DiagramSharing>() : nullptr;
}

void DiagramSharing::Share_OnClicked()
{
    DiagramSharing *sharing = Find();
    if (!sharing || sharing->IsRunning())
        return;
    sharing->Share();
    GameController *controller = GameController::Find();
    // Reached only after Share was called, so dropped clicks are not logged. Without an open
    // diagram the ID is sent empty.
    Analytics::LogEvent(
        QStringLiteral("share_diagram"),
        {{QStringLiteral("diagram_id"),
          controller && controller->_mainDiagram ? controller->_mainDiagram->ID : QString()}});
}

} // namespace relmap
