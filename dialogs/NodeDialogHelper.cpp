/*
 * Gives the node dialogs stateless steps for picking pictures, checking the name and ending an
 * edit. Choices come back through the `store` and `yes` callbacks, so whatever these capture must
 * live until the answer. Closing and deleting go through DiagramEdits: a session that is reverted
 * leaves no undo step, while one that is committed becomes a single step.
 */
#include "dialogs/NodeDialogHelper.h"

#include "dialogs/DialogLook.h"
#include "dialogs/IconPickerController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/GameController.h"
#include "engine/VectorShape.h"
#include "pictures/TextureHelper.h"
#include "platform/Localization.h"
#include "ui/BannerView.h"
#include "ui/MessageHelper.h"

#include <cmath>

namespace relmap {

void NodeDialogHelper::ShowBanner(bool shown)
{
    if (BannerView *banner = GameController::_bannerView)
        shown ? banner->Show() : banner->Hide();
}

QStringList NodeDialogHelper::PictureShapeNames()
{
    return DialogLook::Localized({"ShapeRectangle", "ShapeSquare", "ShapeCircle", "ShapeTriangle", "ShapeDiamond",
                                  "ShapePentagon", "ShapeHexagon", "ShapeStar"});
}

float NodeDialogHelper::ScaleFromText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Against the typed bounds as decimals: 0.3f is a hair above 0.3 and would turn 0.3 away.
    if (!ok || !std::isfinite(v) || v < 0.3 || v > 2.0)
        return 1;
    return float(v);
}

void NodeDialogHelper::PickPicture(GameObject *host, int side, const PicturePicker::Source &source,
                                   std::function<void(const TexturePtr &)> store)
{
    PicturePicker::ForNode(
        host, side,
        [store = std::move(store)](const TexturePtr &picture) {
            // Keeps `store` free of null checks: a null picture changes nothing.
            if (!picture)
                return;
            store(picture);
            ShowBanner(true);
        },
        // The banner would cover the cropper.
        [] { ShowBanner(false); }, source);
}

void NodeDialogHelper::PickIcon(Common &common, std::function<void(const TexturePtr &)> store)
{
    IconPickerController::Open(common, [store = std::move(store)](const TexturePtr &icon) {
        if (icon)
            store(icon);
    });
}

TexturePtr NodeDialogHelper::Rotated(const TexturePtr &picture)
{
    return picture ? TextureHelper::RotateTexture(picture, true) : picture;
}

bool NodeDialogHelper::NameGiven(const QString &name, VectorShape *surround)
{
    // Success leaves the surround as it is, so a colour set by an earlier failure is the caller's
    // to clear.
    if (!name.isEmpty())
        return true;
    if (surround)
        surround->SetColor(kNameRequiredColor);
    MessageHelper::Info(Localization::Text(QStringLiteral("MessageNameRequired")), QStringLiteral("OK"), {});
    return false;
}

bool NodeDialogHelper::EndSession(DiagramEdits &edits, bool isNew, bool changed, NodeKind kind,
                                  const QString &id, const std::function<void()> &keep)
{
    if (isNew && !changed) {
        // Reverting takes the creation back with the session; without one, the node has to be
        // removed by its id.
        if (edits.inSession())
            edits.RevertSession();
        else
            edits.RemoveNode(kind, id);
        return false;
    }
    if (keep)
        keep();
    // After `keep`, so that its writes fall into the same undo step.
    edits.CommitSession();
    return true;
}

QString NodeDialogHelper::DeleteQuestion(NodeKind kind, const QString &name)
{
    const char *key = kind == NodeKind::Person     ? "MessageDeletePerson"
                      : kind == NodeKind::Relation ? "MessageDeleteRelation"
                                                   : "MessageDeleteGroup";
    return Localization::Text(QString::fromLatin1(key))
        .arg(name.isEmpty() ? Localization::Text(QStringLiteral("NoName")) : name);
}

void NodeDialogHelper::AskDelete(NodeKind kind, const QString &name, std::function<void()> yes)
{
    MessageHelper::AskDestructive(DeleteQuestion(kind, name), Localization::Text(QStringLiteral("ItemDelete")),
                                  Localization::Text(QStringLiteral("cancel")), std::move(yes), {});
}

void NodeDialogHelper::DeleteNode(DiagramEdits &edits, bool isNew, NodeKind kind, const QString &id)
{
    if (isNew && edits.inSession()) {
        edits.RevertSession();
        return;
    }
    // Removed before the commit, so the removal and the dialog's earlier edits form one step.
    edits.RemoveNode(kind, id);
    edits.CommitSession();
}

} // namespace relmap
