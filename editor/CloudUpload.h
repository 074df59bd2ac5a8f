#pragma once

namespace relmap {

// The header menu's cloud backup and publish buttons: without a signed-in user a sign-in notice;
// otherwise the diagram saved and its picture, scaled to 1024 pixels on its longer side, shown for a
// yes (a backup in a yes / no box, a publication in the publish preview with its privacy choices),
// then the diagram uploaded as saved (a publication as its published copy) with the picture as its
// summary's. The busy indicator shows while the upload runs; its end is told in a box.
struct CloudUpload
{
    enum class Target { Backup, Publish };
    static constexpr int kPictureSize = 1024;

    // Whether the button can work: the picture export (and for publishing its preview) is plugged in.
    static bool Available(Target target);
    static void Start(Target target);
};

} // namespace relmap
