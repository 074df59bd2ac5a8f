#pragma once

#include "storage/DiagramOpener.h"

#include <QString>

#include <memory>

namespace relmap {

class AutomationRunner;
class Common;
class Engine;

namespace DialogTemplates {

// Hands the editor context the templates of the dialogs built here (the help dialog, the colour
// picker, the icon picker, the diagram settings and background dialogs, the node dialogs' stand-in)
// and the menus that make, edit and delete nodes.
void Install(Common &common);
// The editor screen "Diagram" with these dialogs; each load opens what the opener holds then.
std::shared_ptr<DiagramOpener> RegisterDiagramScene(Engine &engine,
                                                    std::shared_ptr<DiagramOpener> opener = std::make_shared<DiagramOpener>());

// Automation verbs that open the pickers on the editor screen and write what they hand back into
// the text of a root object "PickerResult": `pick-color [R G B A]` ("color R G B A"), `pick-icon`
// ("icon WxH"), `person-list [ID...]` (the open diagram's persons, those ids ticked; its done button
// gives "persons ID,ID,..."), and `pick-picture` (PicturePicker.h).
void RegisterVerbs(AutomationRunner &runner);
// Writes what a picker handed back into the text of the root object "PickerResult".
void ShowResult(const QString &text);

} // namespace DialogTemplates

} // namespace relmap
