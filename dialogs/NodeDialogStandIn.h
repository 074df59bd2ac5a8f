#pragma once

#include "core/Color.h"
#include "editor/EditChange.h"
#include "engine/Component.h"

#include <QString>

namespace relmap {

class Common;
class GameObject;
class NodeController;
class TextInput;
class VectorShape;

// The node dialog for persons, relations and groups until their full dialogs exist: the name and a
// close button. Its root bears the node dialog's tag, so the editor counts it as an open dialog.
// Closing checks the name of a changed node, deletes a new node that was left untouched (no undo step
// then) and otherwise ends the session its opener began as one step.
class NodeDialogStandIn : public Component
{
public:
    // The name input's background after a failed name check.
    static constexpr Color kNameRequiredColor{0.94509804f, 0.8235294f, 0.89411765f, 1};

    // The dialog for the node the context hands its dialogs (Common::_dialogNode, _dialogIsNew).
    static GameObject *Make(NodeKind kind);
    // Makes the context open these dialogs for the node kinds that have no dialog of their own yet.
    static void Install(Common &common);

    void Start() override;

    void Name_OnEndEdit(const QString &text);
    // False while the dialog stays open (the name check failed).
    bool Close_OnClick();

    bool isChanged() const { return _isChanged; }

    NodeKind _kind = NodeKind::Person;
    bool _isNew = false;
    NodeController *_node = nullptr;
    QString _nodeId;
    QString _name;
    bool _isChanged = false;
    TextInput *_nameInput = nullptr;
    VectorShape *_nameBackground = nullptr;

private:
    bool validation();
    void deleteDialog();
};

} // namespace relmap
