/*
 * Builds a card with a name field and a close button and ties it to one node of the diagram. Make
 * copies what the context's statics hold about the node, Start later reads the name from the
 * node's record, and typing changes only the component's own copy. Close_OnClick alone writes to
 * the diagram: it drops an untouched new node or stores the name, and then the card goes.
 */
#include "dialogs/NodeDialogStandIn.h"

#include "dialogs/DialogLook.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/GameController.h"
#include "editor/NodeController.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"
#include "ui/BannerView.h"
#include "ui/MessageHelper.h"

namespace relmap {

namespace {

using namespace DialogLook;

struct KindNames
{
    const QString &tag;
    const char *canvas;
    const char *titleKey;
};

KindNames namesOf(NodeKind kind)
{
    switch (kind) {
    case NodeKind::Person:
        return {EditorTags::DialogEditPerson, "PersonEditCanvas", "DialogPersonTitle"};
    case NodeKind::Relation:
        return {EditorTags::DialogEditRelation, "RelationEditCanvas", "DialogRelationTitle"};
    case NodeKind::Group:
        break;
    }
    return {EditorTags::DialogEditGroup, "GroupEditCanvas", "DialogGroupTitle"};
}

void showBanner(bool shown)
{
    if (BannerView *banner = GameController::_bannerView)
        shown ? banner->Show() : banner->Hide();
}

} // namespace

GameObject *NodeDialogStandIn::Make(NodeKind kind)
{
    const KindNames names = namesOf(kind);
    GameObject *root = Layer(names.tag, kDialogOrder);
    auto *dialog = root->AddComponent<NodeDialogStandIn>();
    dialog->_kind = kind;
    // The statics are read once, here, so they must be set before Make runs; from then on the
    // record is looked up by the copied id and not through the pointer.
    dialog->_isNew = Common::_dialogIsNew;
    dialog->_node = Common::_dialogNode;
    dialog->_nodeId = dialog->_node ? dialog->_node->nodeId() : QString();

    // Above the bottom banner the dialog shows.
    GameObject *canvas = Card(QString::fromLatin1(names.canvas), root, {960, 620}, {0, 260});
    Label(QStringLiteral("Title"), canvas, Localization::Text(QString::fromLatin1(names.titleKey)), {860, 90},
          {0, 220}, 50, UiTheme::text(), true);
    Label(QStringLiteral("NameLabel"), canvas, Localization::Text(QStringLiteral("DialogName")), {820, 60},
          {0, 110}, 34, UiTheme::textSoft(), true, Qt::AlignLeft | Qt::AlignVCenter);
    // Shows through round the input when the name check fails.
    GameObject *back = Place(QStringLiteral("NameBackground"), canvas, {844, 124}, {0, 20});
    // Invisible until validation colours it. At 844 by 124 behind an input of 820 by 100 it shows
    // a rim 12 wide on each side.
    dialog->_nameBackground = back->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
    dialog->_nameBackground->SetRoundness(48);
    dialog->_nameBackground->SetRaycastTarget(false);
    GameObject *input = Place(QStringLiteral("Name"), canvas, {820, 100}, {0, 20});
    dialog->_nameInput = input->AddComponent<TextInput>();
    dialog->_nameInput->SetFontSize(40);
    dialog->_nameInput->AddEndEditListener([dialog](const QString &text) { dialog->Name_OnEndEdit(text); });
    TextButton(QStringLiteral("CloseButton"), canvas, Localization::Text(QStringLiteral("Close")), {420, 120},
               {0, -200}, ButtonKind::Accent, [dialog] { dialog->Close_OnClick(); });
    return root;
}

void NodeDialogStandIn::Install(Common &common)
{
    // A slot that is already filled is kept, so a dialog installed earlier for a kind wins.
    // Looking up a missing tag adds an empty entry, which is then filled.
    for (NodeKind kind : {NodeKind::Person, NodeKind::Relation, NodeKind::Group})
        if (auto &slot = common.dialogTemplates[namesOf(kind).tag]; !slot)
            slot = [kind] { return Make(kind); };
}

void NodeDialogStandIn::Start()
{
    Common *common = Common::Find();
    const auto record = common ? common->edits().recordOf(_kind, _nodeId) : std::nullopt;
    if (record)
        _name = std::visit([](const auto &r) { return r.Name; }, *record);
    if (_nameInput) {
        _nameInput->SetTextWithoutNotify(_name);
        _nameInput->Focus();
    }
    _isChanged = false;
    showBanner(true);
}

void NodeDialogStandIn::Name_OnEndEdit(const QString &text)
{
    // Compared with the last accepted text, not the first: going from A to B and back to A still
    // leaves the dialog changed.
    if (text == _name)
        return;
    _name = text;
    _isChanged = true;
}

bool NodeDialogStandIn::validation()
{
    if (!_name.isEmpty())
        return true;
    if (_nameBackground)
        _nameBackground->SetColor(kNameRequiredColor);
    MessageHelper::Info(Localization::Text(QStringLiteral("MessageNameRequired")), QStringLiteral("OK"), {});
    return false;
}

bool NodeDialogStandIn::Close_OnClick()
{
    // Typing ends when the input loses the focus, which a tap on the button need not take from it.
    if (_nameInput)
        Name_OnEndEdit(_nameInput->text());
    // Only a changed name is checked, so an existing node with an empty name can be closed
    // untouched.
    if (_isChanged && !validation())
        return false;
    Common *common = Common::Find();
    if (common) {
        DiagramEdits &edits = common->edits();
        // Reverting the session undoes the adding of the node; with no session open the node has
        // to be removed directly.
        if (_isNew && !_isChanged) {
            // Never touched: it goes as it came, and leaves no step behind.
            if (edits.inSession())
                edits.RevertSession();
            else
                edits.RemoveNode(_kind, _nodeId);
        } else {
            // The record is fetched afresh and only its name replaced, so its other fields keep
            // their present values. This comes before the commit to fall into the same step.
            if (auto record = edits.recordOf(_kind, _nodeId)) {
                std::visit([this](auto &r) { r.Name = _name; }, *record);
                edits.ChangeRecord(*record);
            }
            edits.CommitSession();
            // A new node was hidden while its dialog was up.
            if (GameObject *node = edits.nodeOf(_kind, _nodeId))
                if (auto *c = node->GetComponent<NodeController>())
                    c->Render();
        }
    }
    deleteDialog();
    GameController::_movingObject = false;
    return true;
}

void NodeDialogStandIn::deleteDialog()
{
    // Close_OnClick touches only statics after this call, and so does the banner line below; keep
    // it so, as the component goes with its object.
    gameObject()->Destroy();
    showBanner(false);
}

} // namespace relmap
