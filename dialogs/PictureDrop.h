#pragma once

class QGraphicsView;

namespace relmap {

class AutomationRunner;

// Pictures from outside the app for the dialogs' picture targets (PictureDropTarget): a PNG or JPEG
// file dragged from the desktop onto one, and the paste key (Ctrl+V, Shift+Insert) with a picture on
// the clipboard, either with the pointer over a target, or anywhere when no text input would take
// the clipboard's text instead.
namespace PictureDrop {

// Watches the view's drags and the keys that reach it or the inputs inside it, for the app's run.
void Install(QGraphicsView *view);

// `drop FILE P [hold]`: FILE dragged onto the window and dropped at P, as from a file manager (stops
// the script when the window refuses it); with "hold" the drag stays over P until the next `drop`; `clipboard-image FILE`: the bytes of a .png or .jpg file on
// the clipboard as that kind of picture, as a browser's "Copy image" does; `clipboard-file FILE`:
// the file on the clipboard as a file manager's "Copy" does.
void RegisterVerbs(AutomationRunner &runner, QGraphicsView *view);

} // namespace PictureDrop

} // namespace relmap
