#pragma once

#include "core/Texture2D.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace relmap {

class AutomationRunner;
class GameObject;

// What the editing dialogs call to give a node or the background a picture of the user's own: pick a
// file, read it upright, crop it, size it. `host` is the dialog's canvas: the file loader and the
// cropper sit on it (made when missing) and go with it. The result goes to `done`, the only listener;
// a cancel or an unreadable file delivers nothing. `picked` runs when a picture has been read, just
// before the cropper opens (the dialogs hide the banner then).
namespace PicturePicker {

using Done = std::function<void(const TexturePtr &)>;

// Where the picture comes from: the file dialog (the default), a file dropped or pasted, or the
// bytes of a pasted PNG or JPEG. All of them are read alike.
struct Source
{
    QString path;
    QByteArray bytes;
    static Source File(const QString &path) { return {path, {}}; }
    static Source Bytes(const QByteArray &bytes) { return {{}, bytes}; }
    bool asksUser() const { return path.isEmpty() && bytes.isEmpty(); }
};

// Any cut-out with width / height between the two ratios (either order), at its selection's size.
void PickAndCrop(GameObject *host, double minAspectRatio, double maxAspectRatio, Done done,
                 std::function<void()> picked = {}, const Source &source = {});
// A square cut-out resized to side x side (the diagram's picture size).
void ForNode(GameObject *host, int side, Done done, std::function<void()> picked = {}, const Source &source = {});
// A cut-out from square to twice as tall as wide, its longer side made 1024 pixels.
void ForBackground(GameObject *host, Done done, std::function<void()> picked = {});

// `pick-picture [SIDE | background]` on the editor screen: ForNode at SIDE (default 256) or
// ForBackground; the root object "PickerResult" then shows "picture WxH cut CWxCH".
void RegisterVerbs(AutomationRunner &runner);

} // namespace PicturePicker

} // namespace relmap
