#pragma once

#include "core/Color.h"
#include "core/Texture2D.h"
#include "dialogs/PicturePicker.h"
#include "editor/EditChange.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace relmap {

class Common;
class DiagramEdits;
class GameObject;
class VectorShape;

// What the person, relation and group dialogs do alike: the size typed, the picture controls, the
// name check and how a close or a delete ends the session the dialog's opener began.
namespace NodeDialogHelper {

// The name input's surround after a failed name check.
constexpr Color kNameRequiredColor{0.94509804f, 0.8235294f, 0.89411765f, 1};

// A dialog's picture takes the node's shape with rounder corners than the node's own.
constexpr qreal kPictureRoundness = 18;

void ShowBanner(bool shown);

// The picture shapes' names, in the order of their values.
QStringList PictureShapeNames();

// A typed size: a decimal from 0.3 to 2, anything else gives 1.
float ScaleFromText(const QString &text);

// A picture of the user's own (the file dialog, a dropped file or a pasted picture), read upright,
// cropped square and sized side x side. The banner hides while the cropper shows and comes back with
// the cut-out, which goes to `store`; a cancel or an unreadable picture stores nothing.
void PickPicture(GameObject *host, int side, const PicturePicker::Source &source,
                 std::function<void(const TexturePtr &)> store);
// The icon picker; the chosen icon goes to `store`.
void PickIcon(Common &common, std::function<void(const TexturePtr &)> store);
// A quarter turn clockwise; no picture stays none.
TexturePtr Rotated(const TexturePtr &picture);

// False, with the surround pink and "MessageNameRequired" shown, when the name is empty.
bool NameGiven(const QString &name, VectorShape *surround);

// A successful close: a new node nothing counted as a change for goes as it came and leaves no step;
// otherwise `keep` makes the last writes and the session becomes one undo step. True when the node
// stays.
bool EndSession(DiagramEdits &edits, bool isNew, bool changed, NodeKind kind, const QString &id,
                const std::function<void()> &keep);
// The delete question naming the node that goes and what goes with it.
QString DeleteQuestion(NodeKind kind, const QString &name);
// Asks it with a destructive Delete and a safe Cancel; Delete runs `yes`.
void AskDelete(NodeKind kind, const QString &name, std::function<void()> yes);
// The node deleted from its dialog: a new one goes with its session and leaves no step; an old
// one's removal is the step, with what the dialog changed before it.
void DeleteNode(DiagramEdits &edits, bool isNew, NodeKind kind, const QString &id);

} // namespace NodeDialogHelper

} // namespace relmap
