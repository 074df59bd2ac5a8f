/*
 * Builds the gallery scene's objects and connects them to their controllers. BuildGalleryScene
 * creates the shared services and the database, gives the database to the gallery controller, then
 * adds the list, header, viewer and message canvases. Names, tags and parents matter, because
 * GalleryGameController::Start finds the header parts, the background and the viewer by them.
 * Start also fills in what depends on the chosen list, so it has to run after the whole scene is
 * built.
 */
#include "cloud/CloudSession.h"
#include "cloud/screens/AccountLook.h"
#include "cloud/screens/GalleryGameController.h"
#include "cloud/screens/ImageViewerController.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "list/AppListScreenServices.h"
#include "list/DiagramListViewController.h"
#include "list/ListScene.h"
#include "list/ListLook.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/UrlOpener.h"
#include "ui/AdHelper.h"
#include "ui/BannerView.h"
#include "ui/HouseAds.h"
#include "ui/MsgBoxLook.h"

#include <QPainter>

namespace relmap {

using namespace ListLook;
using AccountLook::Text;

namespace {
// Fits two rows: the icon from 30 to 126 below the top, and the 96-high buttons, 40 above the
// bottom edge, from 164 to 260.
constexpr qreal kHeaderHeight = 300;

// The gallery's services: the app's, plus its cloud store and its banner.
class GalleryScreenServices : public AppListScreenServices
{
public:
    DatabaseController *Database() override { return database; }
    void ShowGalleryBanner(bool shown) override
    {
        // _bannerView is null when no ad helper was made; the call then does nothing.
        if (BannerView *banner = GalleryGameController::_bannerView)
            shown ? banner->Show() : banner->Hide();
    }
    // Not owned: the gallery controller holds the database, so this pointer is valid only as long
    // as that controller keeps it.
    DatabaseController *database = nullptr;
};

// The header icons: a grid of pictures for the public gallery, a cloud for the backups.
TexturePtr headerIcon(bool global)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (global) {
        // i % 2 picks the column and i / 2 the row: i = 3 gives a square from 68 to 114 both ways,
        // which leaves the same margin of 14 as at the top left.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(14 + (i % 2) * 54, 14 + (i / 2) * 54, 46, 46), 10, 10);
    } else {
        p.drawEllipse(QRectF(18, 50, 52, 52));
        p.drawEllipse(QRectF(46, 28, 64, 64));
        p.drawRoundedRect(QRectF(18, 72, 96, 32), 16, 16);
    }
    p.end();
    return Texture2D::FromImage(image);
}

BoxLook headerButton(const QString &caption)
{
    BoxLook look = Label(34, Qt::white, true);
    look.fill = QColor(255, 255, 255, 40);
    look.outline = QColor(255, 255, 255, 150);
    look.outlineWidth = 3;
    // Half the height of the 96-high buttons, which rounds their ends fully.
    look.radius = 48;
    look.text = caption;
    return look;
}

void buildHeader(GameObject *headerCanvas, GalleryGameController *controller)
{
    const QSizeF screen = headerCanvas->size();
    BoxLook bar;
    bar.fill = kHeader;
    bar.shadow = 8;
    GameObject *header = Box(QStringLiteral("Header"), headerCanvas, {screen.width(), kHeaderHeight}, {0.5, 1.0},
                             {0.5, 1.0}, {0, 0}, bar);
    GameObject *icon = Place(QStringLiteral("Icon"), header, {96, 96}, {0, 1}, {0, 1}, {40, -30});
    icon->AddComponent<Image>();
    BoxLook title = Label(58, Qt::white, true, Qt::AlignLeft | Qt::AlignVCenter);
    title.label = true;
    // Left without text: Start sets the title, as it sets the icon's texture, once the list type
    // is known.
    Box(QStringLiteral("Title"), header, {640, 110}, {0, 1}, {0, 1}, {160, -24}, title);
    Box(QStringLiteral("BackButton"), header, {312, 96}, {0, 0}, {0, 0}, {36, 40}, headerButton(Text("Back")),
        [controller] { controller->BackScene_OnClicked(); });
    Box(QStringLiteral("EditButton"), header, {312, 96}, {1, 0}, {1, 0}, {-36, 40}, headerButton(Text("EditButton")),
        [controller] { controller->EditDiagram_OnClick(); });
    // The caption is a first value; showOrder replaces it with the order in force.
    Box(QStringLiteral("OrderButton"), header, {312, 96}, {0.5, 0}, {0.5, 0}, {0, 40},
        headerButton(Text("GalleryOrderOldest")), [controller] { controller->Order_OnClick(); });

    BoxLook loading = Label(28, Qt::white, false);
    loading.fill = QColor(255, 255, 255, 50);
    loading.radius = 26;
    loading.text = Text("Loading");
    // A child of the canvas, not of the header box, because Start looks for it directly under the
    // tagged object.
    Box(QStringLiteral("Loading"), headerCanvas, {220, 52}, {1, 1}, {1, 1}, {-40, -54}, loading);
}

void buildViewer(const std::shared_ptr<ListScreenServices> &services)
{
    GameObject *root = GameObject::Create(QStringLiteral("ImageViewer"));
    root->SetTag(QStringLiteral("ImageViewer"));
    root->AddComponent<Canvas>(30);
    auto *viewer = root->AddComponent<ImageViewerController>();
    // The callbacks hold the services by shared pointer, which keeps them alive as long as the
    // viewer may call them.
    viewer->showBanner = [services](bool shown) { services->ShowGalleryBanner(shown); };
    // Strict parsing leaves a malformed link invalid instead of repairing it, so no mended form of
    // it reaches the check.
    viewer->openLink = [services](const QString &link) {
        // A published link is someone else's text: only web addresses open.
        if (!UrlOpener::IsAllowed(QUrl(link, QUrl::StrictMode))) {
            services->ShowNotice(Localization::Text(QStringLiteral("MessageLinkRefused")), QStringLiteral("OK"));
            return;
        }
        services->OpenUrl(link);
    };
    const QSizeF screen = root->size();

    BoxLook dim;
    dim.fill = QColor(10, 20, 35, 200);
    // The handler does nothing, so a tap beside the picture does not close the viewer.
    GameObject *background =
        Box(QStringLiteral("Background"), root, screen, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, dim, [] {});
    BoxLook picture;
    picture.fill = kPlaceholder;
    picture.radius = 24;
    Box(QStringLiteral("Image"), background, {960, 960}, {0.5, 1}, {0.5, 1}, {0, -180}, picture,
        [viewer] { viewer->Image_OnClick(); });

    // Until the full picture has come, the row's small one shows under a loading sign.
    BoxLook loading = Label(30, Qt::white, true);
    loading.fill = QColor(10, 20, 35, 170);
    loading.radius = 28;
    loading.text = Text("Loading");
    Box(QStringLiteral("Loading"), background->Find(QStringLiteral("Image")), {260, 64}, {0.5, 0.5}, {0.5, 0.5},
        {0, 0}, loading);

    BoxLook card = AccountLook::Card();
    GameObject *detailCard = Box(QStringLiteral("DetailCard"), background, {960, 440}, {0.5, 1}, {0.5, 1},
                                 {0, -1170}, card);
    Box(QStringLiteral("Title"), detailCard, {900, 56}, {0.5, 1}, {0.5, 1}, {0, -16},
        Label(40, kInk, true, Qt::AlignLeft | Qt::AlignVCenter));
    Box(QStringLiteral("Author"), detailCard, {900, 40}, {0.5, 1}, {0.5, 1}, {0, -72},
        Label(30, kSubInk, false, Qt::AlignLeft | Qt::AlignVCenter));
    ScrollView *scroll = ScrollView::Build(background, QStringLiteral("DetailBackground"), {900, 310});
    GameObject *detail = scroll->gameObject();
    detail->SetAnchor(QPointF(0.5, 1));
    // Placed by its centre: half the height of 310 is taken off, so it spans 1290 to 1600 below
    // the top. That lies inside the card, which runs from 1170 to 1610, and under the author line,
    // which ends at 1282.
    detail->SetLocalPosition({0, -1290 - 155});
    scroll->SetAxes(false, true);
    GameObject *content = scroll->content();
    BoxLook text = Label(34, kInk, false, Qt::AlignLeft | Qt::AlignTop);
    text.wrap = true;
    text.label = true;
    Box(QStringLiteral("Text"), content, {860, 300}, {0.5, 1}, {0.5, 1}, {0, -20}, text);

    // This row is as wide as the picture: the link spans -480 to 140 from the middle and the copy
    // button 160 to 480. It stands 150 to 250 above the bottom, over the row of Close and
    // Download, which ends at 130.
    GameObject *link = Box(QStringLiteral("Link"), background, {620, 100}, {0.5, 0}, {0.5, 0}, {-170, 150},
                           AccountLook::Button(kAccent, Qt::white, QString()), [viewer] { viewer->Link_OnClick(); });
    BoxLook url = Label(30, Qt::white, true);
    url.label = true;
    Box(QStringLiteral("Url"), link, {580, 100}, {0.5, 0.5}, {0.5, 0.5}, {0, 0}, url);
    // Wired by the row with its publication's page; shown only in the public gallery.
    BoxLook copyLink = Label(32, kAccent, true);
    copyLink.fill = Qt::white;
    copyLink.radius = 50;
    copyLink.text = Text("CopyLink");
    Box(QStringLiteral("CopyLinkButton"), background, {320, 100}, {0.5, 0}, {0.5, 0}, {320, 150}, copyLink, [] {});

    // A tap on the picture closes the viewer too, but nothing says so: Close does.
    BoxLook close = Label(34, kAccent, true);
    close.fill = Qt::white;
    close.radius = 50;
    close.text = Text("Close");
    Box(QStringLiteral("CloseButton"), background, {465, 100}, {0.5, 0}, {0.5, 0}, {-247, 30}, close,
        [viewer] { viewer->Image_OnClick(); });
    Box(QStringLiteral("DownloadButton"), background, {465, 100}, {0.5, 0}, {0.5, 0}, {247, 30},
        AccountLook::Button(kDownload, Qt::white, Text("ItemDownload")), [] {});
}
} // namespace

void BuildGalleryScene(Engine &engine)
{
    Q_UNUSED(engine);
    auto services = std::make_shared<GalleryScreenServices>();
    // The notice holds the services, and the services point back to the database with a plain
    // pointer. An owning pointer there would close a cycle, and neither would be freed.
    auto database = CloudSession::MakeDatabase([services](const QString &key) {
        services->ShowNotice(Localization::Text(key), QStringLiteral("OK"), {});
    });
    // Taken before the move below, which leaves the local pointer null.
    services->database = database.get();

    GameObject *controllerObject = GameObject::Create(QStringLiteral("GameController"));
    controllerObject->SetTag(QStringLiteral("GameController"));
    // The helper is made on demand, so the settings are read when Start needs a banner, not while
    // the scene is built.
    auto *controller = controllerObject->AddComponent<GalleryGameController>(
        services, std::move(database), [] { return HouseAds::MakeHelper(Settings::Current()); });
    controller->IconGlobalGallery = headerIcon(true);
    controller->IconUserBackup = headerIcon(false);

    GameObject *mainCanvas = GameObject::Create(QStringLiteral("MainCanvas"));
    mainCanvas->AddComponent<Canvas>(0);
    BuildDiagramList(mainCanvas, services, QString());

    GameObject *headerCanvas = GameObject::Create(QStringLiteral("Canvas"));
    headerCanvas->SetTag(QStringLiteral("HeaderMenu"));
    headerCanvas->AddComponent<Canvas>(10);
    buildHeader(headerCanvas, controller);

    buildViewer(services);

    GameObject *msgCanvas = GameObject::Create(QStringLiteral("MsgCanvas"));
    // The canvas numbers rise from the list (0) through the header (10) and the viewer (30) to
    // this one, so a notice appears above an open viewer.
    msgCanvas->AddComponent<Canvas>(100);
    MsgBoxLook::Build(msgCanvas);
}

} // namespace relmap
