#pragma once

#include <QString>

namespace relmap {

// Tags and names the editor screen's objects are found by.
namespace EditorTags {

inline const QString GameController = QStringLiteral("GameController");
inline const QString ObjectsArea = QStringLiteral("ObjectsArea");
inline const QString LinesArea = QStringLiteral("LinesArea");
inline const QString Person = QStringLiteral("Person");
inline const QString Relation = QStringLiteral("Relation");
inline const QString Group = QStringLiteral("Group");
inline const QString Line = QStringLiteral("Line");
inline const QString Background = QStringLiteral("Background");
inline const QString HeaderMenu = QStringLiteral("HeaderMenu");
inline const QString MainMenu = QStringLiteral("MainMenu");
inline const QString FindBar = QStringLiteral("FindBar");
inline const QString ConnectionPanel = QStringLiteral("ConnectionPanel");

inline const QString DialogEditPerson = QStringLiteral("DialogEditPerson");
inline const QString DialogEditRelation = QStringLiteral("DialogEditRelation");
inline const QString DialogEditGroup = QStringLiteral("DialogEditGroup");
inline const QString DialogBackground = QStringLiteral("DialogBackground");
inline const QString DialogColorPicker = QStringLiteral("DialogColorPicker");
inline const QString DialogBackgroundOther = QStringLiteral("DialogBackgroundOther");
inline const QString DialogConfigDiagram = QStringLiteral("DialogConfigDiagram");
inline const QString DialogHelp = QStringLiteral("DialogHelp");
inline const QString DialogImageCropper = QStringLiteral("DialogImageCropper");

} // namespace EditorTags

} // namespace relmap
