/*
 * Takes a picture through loading, cropping and sizing as a chain of callbacks. PickAndCrop finds
 * or adds a loader and a cropper on the host; the loader's result opens the cropper, and the
 * cropper's result goes to the caller's `done`. ForNode and ForBackground wrap `done` in a sizing
 * step, and the script verb runs the same chain with a callback that reports the sizes.
 */
#include "dialogs/PicturePicker.h"

#include "dialogs/DialogTemplates.h"
#include "dialogs/ImageCropperHelper.h"
#include "dialogs/LoadImageFile.h"
#include "editor/Common.h"
#include "engine/AutomationRunner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "pictures/PictureImport.h"

namespace relmap {

namespace {

// Repeated picks on one host share the same component and its event, which is why listeners are
// set with Listen, replacing those of the previous pick.
template <typename T> T *componentOn(GameObject *host)
{
    T *c = host->GetComponent<T>();
    return c ? c : host->AddComponent<T>();
}

QString sizeText(const TexturePtr &t)
{
    return t ? QStringLiteral("%1x%2").arg(t->width()).arg(t->height()) : QStringLiteral("none");
}

} // namespace

void PicturePicker::PickAndCrop(GameObject *host, double minAspectRatio, double maxAspectRatio, Done done,
                                std::function<void()> picked, const Source &source)
{
    if (!host)
        return;
    auto *loader = componentOn<LoadImageFile>(host);
    auto *cropper = componentOn<ImageCropperHelper>(host);
    // Attached before the load starts, so a load that answers at once finds its listener. The
    // callbacks are captured by value because the lambda outlives this call.
    loader->OnLoadedImage.Listen([=](const TexturePtr &picture) {
        if (picked)
            picked();
        cropper->OnLoadedImage.Listen(done);
        cropper->Crop(picture, minAspectRatio, maxAspectRatio);
    });
    if (source.asksUser())
        loader->OpenFileDialog();
    else if (!source.path.isEmpty())
        loader->LoadImage(source.path);
    else
        loader->LoadBytes(source.bytes);
}

void PicturePicker::ForNode(GameObject *host, int side, Done done, std::function<void()> picked,
                            const Source &source)
{
    PickAndCrop(
        host, 1, 1, [side, done](const TexturePtr &cut) { done(PictureImport::ForNode(cut, side)); },
        std::move(picked), source);
}

void PicturePicker::ForBackground(GameObject *host, Done done, std::function<void()> picked)
{
    PickAndCrop(
        host, 1, 0.5, [done](const TexturePtr &cut) { done(PictureImport::ForBackground(cut)); }, std::move(picked));
}

void PicturePicker::RegisterVerbs(AutomationRunner &runner)
{
    runner.RegisterVerb(QStringLiteral("pick-picture"), [](const AutomationCommand &command) {
        if (!Common::Find())
            return QStringLiteral("pick-picture needs the editor screen");
        const bool background = command.args.value(0) == QLatin1String("background");
        bool ok = true;
        // `ok` starts true, so the default and "background" pass without a conversion; "abc" sets
        // it false and is refused.
        const int side = command.args.isEmpty() || background ? 256 : command.args[0].toInt(&ok);
        if (command.args.size() > 1 || !ok || side < 1 || side > 4096)
            return QStringLiteral("pick-picture takes a side from 1 to 4096 or \"background\"");
        GameObject *host = Engine::current()->FindByPath(QStringLiteral("PicturePickerHost"));
        if (!host)
            host = GameObject::Create(QStringLiteral("PicturePickerHost"));
        // Receives the uncropped-size selection and sizes it here, since ForNode would pass on
        // only the sized picture and the report needs both: a 300x300 cut at side 256 reads
        // "picture 256x256 cut 300x300".
        auto report = [=](const TexturePtr &cut) {
            const TexturePtr sized = background ? PictureImport::ForBackground(cut) : PictureImport::ForNode(cut, side);
            DialogTemplates::ShowResult(QStringLiteral("picture %1 cut %2").arg(sizeText(sized), sizeText(cut)));
        };
        PickAndCrop(host, 1, background ? 0.5 : 1, report);
        return QString();
    });
}

} // namespace relmap
