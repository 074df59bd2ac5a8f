#pragma once

#include "engine/Component.h"

namespace relmap {

class Common;
class GameObject;

// Undo and redo of the open diagram's edits from the keyboard (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y) and the
// header's two buttons, which show whether there is anything to undo or redo. Not while a dialog is
// up or something is being moved: those edits are not finished yet.
class UndoRedoController : public Component
{
public:
    void Start() override;
    void Update() override;

    void Undo_OnClicked();
    void Redo_OnClicked();

private:
    bool mayEdit() const;
    static void ShowUsable(GameObject *button, bool usable);

    Common *_common = nullptr;
    GameObject *_undoButton = nullptr;
    GameObject *_redoButton = nullptr;
    int m_shown = -1; // the two buttons' last shown state, as bits
};

} // namespace relmap
