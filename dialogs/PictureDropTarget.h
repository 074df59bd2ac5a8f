#pragma once

#include "dialogs/PicturePicker.h"
#include "engine/Component.h"

#include <QPointF>

#include <functional>
#include <optional>

class QMimeData;

namespace relmap {

class GameObject;

// A place of a dialog that takes a picture from outside the app the way its picture button takes a
// picked file: a picture file dropped on it, or a picture pasted onto it. What arrives goes to the
// handler as a source for the picture picker, which reads, crops and sizes it as a picked one.
class PictureDropTarget : public Component
{
public:
    using Handler = std::function<void(const PicturePicker::Source &)>;

    static PictureDropTarget *Attach(GameObject *object, Handler handler);

    // The picture the data carry: one local file named as a PNG or JPEG (its content is checked when
    // it is read), or a PNG's or JPEG's bytes. None for anything else.
    static std::optional<PicturePicker::Source> SourceOf(const QMimeData *data);
    // The target a drop at this screen point (pixels, y up) reaches: one under the point with nothing
    // of another layer (a picker, a message, the cropper) above it.
    static PictureDropTarget *At(QPointF screen);
    // Where a paste goes when the pointer is over no target: the target nothing covers.
    static PictureDropTarget *Uncovered();
    // Where a paste of these data goes: the target under the pointer (screen pixels, y up); else,
    // unless a focused text input would take the data's text, the uncovered one. None when the data
    // carry no picture.
    static PictureDropTarget *ForPaste(const QMimeData *data, QPointF pointer, bool textFocused);

    void Take(const PicturePicker::Source &source) const;
    // Outlines the target a drag would drop on, and no other (none for nullptr).
    static void Highlight(PictureDropTarget *target);
    bool highlighted() const;

    ~PictureDropTarget() override;
    void OnDestroy() override;

private:
    bool usable() const;
    // Whether the top object a pointer hits at that point belongs to this target's branch.
    bool reachedThrough(GameObject *top) const;

    void setHighlighted(bool on);

    Handler m_handler;
    GameObject *m_highlight = nullptr;
};

} // namespace relmap
