#pragma once

#include "editor/DiagramSharing.h"
#include "engine/Component.h"
#include "model/Enumerations.h"
#include "model/PublishedCopy.h"

#include <QImage>
#include <QString>

#include <functional>

namespace relmap {

class GameObject;
class Text;
class Toggle;

// The preview a publication opens with: the gallery row and the viewer (picture, title, description,
// link) exactly as others will see them, and what a downloader gets. "Hide private details" and
// "Names as initials" change the published copy, and the preview follows at once; each diagram's
// choices are kept in the preferences. Paths for scripts: "@PublishPanel/Card/PublishButton" and so
// on.
class PublishPanel : public Component
{
public:
    // Builds the layer (switched off) as a root of the current scene.
    static PublishPanel *Build();

    // The open diagram's preview, with its remembered choices; onPublish gets them and the picture on
    // the user's yes.
    void Open(DiagramSharing::PublishListener onPublish);
    void Close();
    bool isOpen() const;

    void SetHidePrivate(bool on);
    void SetInitials(bool on);
    void Publish_OnClicked();

    PublishOptions options() const { return m_options; }
    const QImage &picture() const { return m_picture; }

    // A diagram's remembered choices: private details hidden by default in family trees only.
    static PublishOptions Remembered(const QString &diagramId, DiagramMode mode);
    static void Remember(const QString &diagramId, const PublishOptions &options);

    // The open editor's picture drawn from its published copy: the persons are shown as published
    // for the frame the picture needs, without being stored, then as they were. done gets a null
    // picture and a message when none can be made.
    static void ComposePublished(Component &owner, const PublishOptions &options,
                                 std::function<void(const QImage &picture, const QString &error)> done);

private:
    void setOption(bool PublishOptions::*option, bool on);
    void compose();
    void showPicture();
    void setBusy(bool busy);

    GameObject *m_card = nullptr;
    GameObject *m_rowPicture = nullptr;
    GameObject *m_viewerPicture = nullptr;
    Text *m_rowName = nullptr;
    Text *m_rowDetail = nullptr;
    Text *m_title = nullptr;
    Text *m_author = nullptr;
    Text *m_detail = nullptr;
    Text *m_link = nullptr;
    Text *m_download = nullptr;
    Toggle *m_hide = nullptr;
    Toggle *m_initials = nullptr;
    GameObject *m_publish = nullptr;
    PublishOptions m_options;
    QString m_diagramId;
    QImage m_picture;
    bool m_composing = false;
    DiagramSharing::PublishListener m_onPublish;
};

} // namespace relmap
