#include "editor/CloudUpload.h"

#include "cloud/CloudSession.h"
#include "editor/DiagramSharing.h"
#include "editor/GameController.h"
#include "engine/GameObject.h"
#include "model/PublishedCopy.h"
#include "pictures/TextureHelper.h"
#include "platform/Analytics.h"
#include "platform/Localization.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"
#include "ui/MessageHelper.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <thread>

namespace relmap {

Q_LOGGING_CATEGORY(lcUpload, "relmap.cloud.upload")

namespace {
const QString kOk = QStringLiteral("OK");

QString text(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

void notice(const QString &key)
{
    MessageHelper::Show(Localization::Text(key), kOk, {});
}

// One client for the run: an answer may come after the editor is gone, and only tells its end.
DatabaseController &database()
{
    static std::unique_ptr<DatabaseController> db = CloudSession::MakeDatabase(notice);
    return *db;
}

// May be called after the editor has gone; with no controller or no indicator it does nothing.
void setLoading(bool shown)
{
    if (GameController *c = GameController::Find(); c && c->_loading)
        c->_loading->SetActive(shown);
}

void send(CloudUpload::Target target, const Diagram &copy, const DiagramPtr &entry)
{
    const bool backup = target == CloudUpload::Target::Backup;
    // The entry names its writer only once the database has taken the upload; a failed one leaves
    // it as it was.
    auto done = [backup, entry](const CloudError &error, const AccountUser &writer) {
        setLoading(false);
        if (!error) {
            entry->UserId = writer.userId;
            entry->UserName = writer.displayName;
            if (ListCommon::_Diagrams && !SaveDiagramHelper::SaveDiagram(*ListCommon::_Diagrams, entry->ID))
                qCWarning(lcUpload) << "The uploaded diagram's writer could not be stored with it";
        }
        notice(error ? error.messageKey : QString::fromLatin1(backup ? "MessageBackupDone" : "MessagePublishDone"));
    };
    setLoading(true);
    const bool sent = backup ? database().WriteUserDiagram(copy, done) : database().WriteGlobalDiagram(copy, done);
    if (!sent)
        setLoading(false);
}

void upload(CloudUpload::Target target, const TexturePtr &picture, const PublishOptions &options = {})
{
    GameController *controller = GameController::Find();
    if (!controller || !controller->_mainDiagram)
        return;
    // What goes up is what is stored: the canvas is saved first, so the last edits are not missing.
    if (!controller->saveBeforeUpload()) {
        notice(QStringLiteral("ErrorSaveDiagram"));
        return;
    }
    // The entry keeps its list thumbnail; the summary carries the large picture.
    Diagram copy = *controller->_mainDiagram;
    copy.Image = picture;
    const DiagramPtr entry = controller->_mainDiagram;
    // A backup is private and always whole.
    if (target == CloudUpload::Target::Backup)
        return send(target, copy, entry);
    // A publication carries only what the preview showed; blurring a large tree's photos takes a
    // while, so it is done off the main thread under the busy indicator.
    setLoading(true);
    const QString text = copy.DiagramJson;
    std::thread([copy = std::move(copy), text, options, entry]() mutable {
        auto published = std::make_shared<std::pair<QString, QString>>();
        const bool ok = PublishedCopy::PublishedText(text, options, &published->first, &published->second);
        QMetaObject::invokeMethod(qApp, [copy = std::move(copy), ok, published, entry]() mutable {
            if (!ok) {
                setLoading(false);
                qCWarning(lcUpload) << "The published copy could not be made:" << published->second;
                notice(QStringLiteral("ErrorSaveDiagram"));
                return;
            }
            copy.DiagramJson = published->first;
            send(CloudUpload::Target::Publish, copy, entry);
        });
    }).detach();
}
} // namespace

bool CloudUpload::Available(Target target)
{
    return DiagramSharing::_attach && (target == Target::Backup || DiagramSharing::_previewPublication);
}

void CloudUpload::Start(Target target)
{
    GameController *controller = GameController::Find();
    if (!controller || !controller->_mainDiagram)
        return;
    const std::shared_ptr<AccountService> auth = AccountService::Current();
    if (!auth || !auth->isSignedIn()) {
        notice(QStringLiteral("MessagePleaseLogin"));
        return;
    }
    DiagramSharing *sharing = DiagramSharing::Find();
    if (!sharing || sharing->IsRunning() || !Available(target))
        return;
    const QString event = QString::fromLatin1(target == Target::Backup ? "cloud_backup_diagram" : "publish_diagram");
    Analytics::LogEvent(event, {{QStringLiteral("diagram_id"), controller->_mainDiagram->ID}});
    if (target == Target::Publish) {
        // The preview shows the stored diagram: the last edits are saved before it opens.
        if (!controller->saveBeforeUpload()) {
            notice(QStringLiteral("ErrorSaveDiagram"));
            return;
        }
        DiagramSharing::_previewPublication([](const PublishOptions &options, TexturePtr picture) {
            upload(Target::Publish, TextureHelper::AdjustResizedTexture(picture, kPictureSize), options);
        });
        return;
    }
    sharing->ScreenShot([](TexturePtr picture) {
        if (!picture) {
            notice(QStringLiteral("ErrorSaveDiagram"));
            return;
        }
        const TexturePtr scaled = TextureHelper::AdjustResizedTexture(picture, kPictureSize);
        MessageHelper::Show(text("MessageBackup"), scaled, text("yes"), text("no"),
                            [scaled] { upload(Target::Backup, scaled); }, {});
    });
}

} // namespace relmap
