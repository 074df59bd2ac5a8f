#include "dialogs/LoadImageFile.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ImageCropperDialog.h"
#include "engine/GameObject.h"
#include "platform/Localization.h"
#include "ui/MessageHelper.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

namespace relmap {

LoadImageFile::~LoadImageFile()
{
    // The busy layer may be freed already; only the read is ours to end.
    if (m_reading.valid())
        m_reading.wait();
}

FileDialog::Request LoadImageFile::DialogRequest()
{
    FileDialog::Request request;
    request.mode = FileDialog::Mode::Open;
    request.title = Localization::Text(QStringLiteral("SelectImage"));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.suggestedPath = QDir(pictures).exists() ? pictures : QDir::homePath();
    // Name filters are case-sensitive on some desktops; cameras write upper-case extensions.
    request.filters = Localization::Text(QStringLiteral("PictureFiles")) +
                      QStringLiteral(" (*.png *.jpg *.jpeg *.PNG *.JPG *.JPEG)");
    return request;
}

void LoadImageFile::OpenFileDialog()
{
    std::weak_ptr<LoadImageFile *> self = m_self;
    FileDialog::Show(DialogRequest(), [self](const QString &path) {
        if (auto alive = self.lock(); alive && !path.isEmpty() && !(*alive)->isDestroyed())
            (*alive)->LoadImage(path);
    });
}

void LoadImageFile::LoadImage(const QString &path)
{
    start([path] { return PictureImport::ReadFile(path); }, path);
}

void LoadImageFile::LoadBytes(const QByteArray &bytes)
{
    start([bytes] { return PictureImport::ReadBytes(bytes); },
          QStringLiteral("from the clipboard (%1 bytes)").arg(bytes.size()));
}

void LoadImageFile::start(std::function<PictureImport::Result()> read, const QString &what)
{
    if (isLoading())
        return;
    m_path = what;
    // Even a 48-megapixel photo is decoded scaled in well under a second, but that is many frames.
    m_reading = std::async(std::launch::async, std::move(read));
    m_busy = DialogLook::Layer(QStringLiteral("DialogPictureLoading"), ImageCropperDialog::kCropperOrder);
    DialogLook::BusyPill(m_busy, {0, 0});
}

void LoadImageFile::Update()
{
    if (!isLoading() || m_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    PictureImport::Result result = m_reading.get();
    stop();
    finish(std::move(result), m_path);
}

void LoadImageFile::finish(PictureImport::Result result, const QString &what)
{
    if (!result.picture) {
        qWarning().noquote() << "The picture" << what << "is not loaded:" << result.error;
        MessageHelper::Show(Localization::Text(QStringLiteral("MessagePictureUnreadable")), QStringLiteral("OK"), {});
        return;
    }
    OnLoadedImage.Invoke(result.picture);
}

void LoadImageFile::stop()
{
    // A read still under way is waited for: it is bounded by the size limits.
    if (m_reading.valid())
        m_reading.wait();
    m_reading = {};
    if (m_busy && !m_busy->isDestroyed())
        m_busy->Destroy();
    m_busy = nullptr;
}

void LoadImageFile::OnDestroy()
{
    m_self.reset();
    stop();
}

} // namespace relmap
