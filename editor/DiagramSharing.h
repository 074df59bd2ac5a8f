#pragma once

#include "engine/Component.h"
#include "core/Texture2D.h"
#include "model/PublishedCopy.h"

#include <QImage>
#include <QSize>

#include <functional>

namespace relmap {

class GameObject;

// The editor's way to the picture export: a component on the editor's controller object that the
// share library provides and the app plugs in, so the editor depends on no sharing code. Without it
// the header's share button stays disabled.
class DiagramSharing : public Component
{
public:
    using PictureListener = std::function<void(TexturePtr picture)>;

    // Composes the diagram picture, writes "image.png" in the data folder and opens the share panel.
    virtual void Share() = 0;
    // Composes the picture and hands it to the listener, which owns it from then on. Only the latest
    // caller's listener is answered.
    virtual void ScreenShot(PictureListener onFinished) = 0;
    // One export runs at a time; a call meanwhile is ignored.
    virtual bool IsRunning() const = 0;

    // The export of the current editor screen, none when sharing is not plugged in.
    static DiagramSharing *Find();
    // The header's share button: starts Share and logs "share_diagram".
    static void Share_OnClicked();

    // Adds the export to the editor's controller object while the screen is built.
    static inline std::function<void(GameObject *controllerObject)> _attach;
    // The list thumbnail: the open diagram's nodes, trimmed as the shared picture is and fitted into
    // box; a null picture when it cannot be made. Unset, the editor keeps the middle of the screen.
    static inline std::function<QImage(QSize box)> _thumbnail;
    // The publish preview: what the gallery will show of the open diagram, with the privacy choices;
    // on the user's yes it answers with those choices and the picture drawn from the published copy.
    using PublishListener = std::function<void(const PublishOptions &options, TexturePtr picture)>;
    static inline std::function<void(PublishListener onPublish)> _previewPublication;
};

} // namespace relmap
