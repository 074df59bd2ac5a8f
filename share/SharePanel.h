#pragma once

#include "engine/Component.h"
#include "core/Texture2D.h"

#include <QImage>
#include <QString>

#include <functional>

namespace relmap {

class GameObject;
class Text;

// The desktop's stand-in for a phone's share sheet: a layer above the editor with the picture and its
// choices. Save as... (PNG, SVG or PDF by the chosen name), Copy (the picture to the clipboard), Open
// (the system's viewer), Save the diagram as a file (the stored record, as `relmap-cli export` writes
// it), Close. Paths for scripts: "@SharePanel/Card/SaveAsButton" and so on.
class SharePanel : public Component
{
public:
    // Opens a file with the desktop's viewer; tests and headless runs replace it.
    static inline std::function<bool(const QString &file)> _openFile;

    // Builds the layer (switched off) as a root of the current scene.
    static SharePanel *Build();

    // The panel while the picture is being made.
    void ShowBusy();
    // The finished picture, written to imageFile.
    void ShowPicture(const QImage &picture, const QString &imageFile);
    void Close();
    bool isOpen() const;
    // Called each time the panel closes.
    void SetOnClosed(std::function<void()> onClosed) { m_onClosed = std::move(onClosed); }

    void SaveAs_OnClicked();
    void Copy_OnClicked();
    void Open_OnClicked();
    void SaveDiagram_OnClicked();

    // The status line under the picture, for tests.
    QString status() const;

private:
    void setStatus(const QString &text);
    void setChoicesEnabled(bool enabled);
    void saveAs(QString path);
    void saveDiagram(const QString &path);
    void saveFamilyTree(const QString &path);

    GameObject *m_card = nullptr;
    GameObject *m_preview = nullptr;
    Text *m_status = nullptr;
    std::vector<GameObject *> m_choices;
    QImage m_picture;
    QString m_imageFile;
    std::function<void()> m_onClosed;
};

} // namespace relmap
