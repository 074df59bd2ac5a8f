#pragma once

#include "engine/Component.h"
#include "list/GalleryListType.h"
#include "model/Diagram.h"

#include <memory>

namespace relmap {

class GameObject;
class ListScreenServices;

// One row of a diagram list: shows a diagram (category badge, picture, name, detail, link and the
// button of its list type) and carries the row's actions. Rows are reused for other diagrams as the
// list scrolls, so everything a row shows is set again by UpdateItem.
class DiagramListViewItemController : public Component
{
public:
    static constexpr qreal kSideMargin = 50;
    static constexpr QPointF kNamePosition{240, 15};
    static constexpr QPointF kNamePositionAlone{240, 0};

    GalleryListType _type = GalleryListType::NomalDiagramList;
    DiagramPtr _diagarm;
    GameObject *_loading = nullptr;
    GameObject *_imageViewer = nullptr;
    int _downloadType = 0;

    void SetServices(std::shared_ptr<ListScreenServices> services) { m_services = std::move(services); }
    void UpdateItem(GameObject *parentContent, DiagramPtr diagarm, float itemHight, GalleryListType type);
    void SetEditMode(bool on);

    void Start() override;

    void Item_OnClick();
    void Link_OnClick();
    void Copy_OnClick();
    void Delete_OnClick();
    void UserDownload_OnClick();
    void GlobalDownload_OnClick();

    // Stores a downloaded diagram text: over the local diagram with the same identifier (a backup
    // restored with overwrite, downloadType 1) or as a new diagram; then shows the list screen.
    static void Gallery_OnReadDiagramJsonFinished(const std::shared_ptr<ListScreenServices> &services,
                                                  const DiagramPtr &source, GalleryListType type, int downloadType,
                                                  const QString &diagramJson);

    // The delete question naming the diagram, backup or publication that goes.
    static QString DeleteQuestion(GalleryListType type, const QString &name);
    // A name as the list shows it: "(No Name)" in the user's language for an empty one.
    static QString DisplayName(const QString &name);

private:
    GameObject *part(const char *path) const;
    void fitTexts();
    // The download question for a backup (add, overwrite or cancel) or a publication.
    static void askDownload(const std::shared_ptr<ListScreenServices> &services, const DiagramPtr &source,
                            GalleryListType type);
    bool isOwnPublication() const;
    static void setLoading(bool shown);
    static void deleteInCloud(const std::shared_ptr<ListScreenServices> &services, const DiagramPtr &target,
                              GalleryListType type);
    static void download(const std::shared_ptr<ListScreenServices> &services, const DiagramPtr &source,
                         GalleryListType type, int downloadType);
    void findParts();
    void showViewer();
    // Stores the list and shows the list screen again; a failed save is told before the reload.
    static void saveAndReload(ListScreenServices &services, bool saved);

    std::shared_ptr<ListScreenServices> m_services;
    bool m_editMode = false;
};

} // namespace relmap
