#pragma once

#include "core/Texture2D.h"
#include "dialogs/PickerEvent.h"
#include "engine/Component.h"
#include "pictures/PictureImport.h"
#include "platform/FileDialog.h"

#include <functional>
#include <future>
#include <memory>

namespace relmap {

class GameObject;

// Lets the user pick a picture file (the file dialog: the desktop's, or `pick FILE` headless) and
// reads it upright, at most 1024 pixels on its longer side, off the main thread with a busy
// indicator; the picture goes to the one listener of OnLoadedImage. A file that cannot be read gets
// a one-button message and delivers nothing; a cancel delivers nothing.
class LoadImageFile : public Component
{
public:
    ~LoadImageFile() override;

    PickerEvent<TexturePtr> OnLoadedImage;

    static FileDialog::Request DialogRequest();
    void OpenFileDialog();
    // Ignored while a picture is being read.
    void LoadImage(const QString &path);
    // A picture's file bytes (a pasted PNG or JPEG), read as a file would be.
    void LoadBytes(const QByteArray &bytes);
    bool isLoading() const { return m_reading.valid(); }

    void Update() override;
    void OnDestroy() override;

private:
    void start(std::function<PictureImport::Result()> read, const QString &what);
    void finish(PictureImport::Result result, const QString &what);
    void stop();

    std::future<PictureImport::Result> m_reading;
    QString m_path;
    GameObject *m_busy = nullptr;
    // The file dialog may answer after this component is gone.
    std::shared_ptr<LoadImageFile *> m_self = std::make_shared<LoadImageFile *>(this);
};

} // namespace relmap
