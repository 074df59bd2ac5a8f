#pragma once

namespace relmap {

// The header menu's cloud backup and publish buttons: without a signed-in user a sign-in notice;
// otherwise the diagram picture from the picture export, scaled to 1024 pixels on its longer side,
// in a yes / no box, and on yes the diagram saved and then uploaded as saved, with the picture as
// its summary's. The busy indicator shows while the upload runs; its end is told in a box.
struct CloudUpload
{
    enum class Target { Backup, Publish };
    static constexpr int kPictureSize = 1024;

    // Whether the buttons can work: the picture export is plugged in.
    static bool Available();
    static void Start(Target target);
};

} // namespace relmap
