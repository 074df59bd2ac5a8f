/*
 * Runs undo and redo from keys or buttons and keeps the buttons' look matched to what is possible.
 * Both routes pass through mayEdit, and Update redraws the buttons only when their combined state
 * changes.
 */
#include "editor/UndoRedoController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"

namespace relmap {

void UndoRedoController::Start()
{
    // Common is expected on this same object; without it mayEdit is false and Update returns at
    // once.
    _common = GetComponent<Common>();
    if (GameObject *header = GameObject::FindWithTag(EditorTags::HeaderMenu)) {
        _undoButton = header->Find(QStringLiteral("UndoButton"));
        _redoButton = header->Find(QStringLiteral("RedoButton"));
    }
}

bool UndoRedoController::mayEdit() const
{
    return _common && !_common->IsOpenedDialog() && !GameController::_movingObject;
}

void UndoRedoController::Update()
{
    if (!_common)
        return;
    if (mayEdit()) {
        if (Input::GetKeyDown(Qt::ControlModifier | Qt::Key_Z))
            _common->edits().Undo();
        else if (Input::GetKeyDown(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z) ||
                 Input::GetKeyDown(Qt::ControlModifier | Qt::Key_Y))
            _common->edits().Redo();
    }
    // Read after the keys are handled, so the buttons already reflect an undo or redo made in this
    // frame.
    const bool undo = mayEdit() && _common->edits().canUndo();
    const bool redo = mayEdit() && _common->edits().canRedo();
    // Undo alone gives 1, redo alone 2, both 3. The initial m_shown of -1 matches none of these,
    // so the first pass sets both buttons.
    const int shown = (undo ? 1 : 0) | (redo ? 2 : 0);
    if (shown == m_shown)
        return;
    m_shown = shown;
    ShowUsable(_undoButton, undo);
    ShowUsable(_redoButton, redo);
}

void UndoRedoController::Undo_OnClicked()
{
    if (mayEdit())
        _common->edits().Undo();
}

void UndoRedoController::Redo_OnClicked()
{
    if (mayEdit())
        _common->edits().Redo();
}

void UndoRedoController::ShowUsable(GameObject *button, bool usable)
{
    if (!button)
        return;
    if (auto *b = button->GetComponent<Button>()) {
        b->SetTints(Color::white(), Color::white(), UiTheme::disabledButtonTint());
        b->SetInteractable(usable);
    }
    if (GameObject *caption = button->Find(QStringLiteral("Text")))
        if (auto *text = caption->GetComponent<Text>())
            text->SetStateTint(usable ? Color::white() : UiTheme::disabledButtonTint());
}

} // namespace relmap
