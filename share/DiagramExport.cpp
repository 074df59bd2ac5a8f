/*
 * Turns the diagram in the current engine's scene into a picture or a vector file. Plan reads the
 * scene once and settles a layout: which rectangle of the scene is drawn and how many pixels it
 * becomes. Render paints that layout into an image band by band, while WriteVector replays the
 * same rectangle onto an SVG or PDF device. Compose, Thumbnail and WriteFile are combinations of
 * these steps. Scoped helpers change the scene for the length of a drawing and put it back
 * afterwards. Failures come back as an empty result or false, with a message where the caller
 * passed a place for one.
 */
#include "share/DiagramExport.h"

#include "share/PdfTextLayer.h"
#include "editor/Common.h"
#include "editor/DefaultPictures.h"
#include "editor/EditorTags.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NodeItem.h"
#include "platform/Localization.h"
#include "share/PdfTextLayer.h"
#include "share/PicturePlan.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <functional>
#include <vector>

namespace relmap {

namespace {

// Shared by the raster and the vector path, so both draw with the same smoothing.
constexpr auto kHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

void fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// The screen layers (menus, dialogs, message boxes, ads) are left out while the world is drawn.
class WorldOnly
{
public:
    // Walks the roots that carry a Canvas and hides the scene item each one hangs from, unless
    // that item is the world root. Only layers visible at this moment are recorded, so the
    // destructor cannot reveal one that was hidden before. Two roots on the same layer record it
    // once, because the second finds it already invisible.
    explicit WorldOnly(Engine &engine)
    {
        for (GameObject *root : engine.roots()) {
            if (!root->GetComponent<Canvas>())
                continue;
            QGraphicsItem *layer = root->nodeItem() ? root->nodeItem()->parentItem() : nullptr;
            if (layer && layer != engine.worldRoot() && layer->isVisible()) {
                layer->setVisible(false);
                m_hidden.push_back(layer);
            }
        }
    }
    ~WorldOnly()
    {
        for (QGraphicsItem *layer : m_hidden)
            layer->setVisible(true);
    }

private:
    std::vector<QGraphicsItem *> m_hidden;
};

// Qt's item caches hold pixels; a vector file wants the drawing itself.
class NoItemCaches
{
public:
    // Visits the whole tree below root and notes each cached item with its mode before switching
    // the cache off. The notes are plain pointers, so no noted item may be deleted before the
    // destructor restores the modes.
    explicit NoItemCaches(QGraphicsItem *root)
    {
        std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (item->cacheMode() != QGraphicsItem::NoCache) {
                m_cached.push_back({item, item->cacheMode()});
                item->setCacheMode(QGraphicsItem::NoCache);
            }
            for (QGraphicsItem *child : item->childItems())
                walk(child);
        };
        walk(root);
    }
    ~NoItemCaches()
    {
        for (const auto &[item, mode] : m_cached)
            item->setCacheMode(mode);
    }

private:
    std::vector<std::pair<QGraphicsItem *, QGraphicsItem::CacheMode>> m_cached;
};

} // namespace

// Gets the canvas rectangle from the background's panel, sizes the cut at zoom 1, trims it to the
// nodes and finally maps the kept region back to the scene as it is panned and zoomed now. Nothing
// in the scene is changed, so the layout goes stale as soon as the view moves.
std::optional<DiagramExport::Layout> DiagramExport::Plan(QString *error)
{
    Engine *engine = Engine::current();
    Common *common = Common::Find();
    GameObject *background = GameObject::FindWithTag(EditorTags::Background);
    GameObject *panel = background ? background->Find(QStringLiteral("Panel")) : nullptr;
    const auto canvasRect = panel ? panel->screenRect() : std::nullopt;
    if (!engine || !common || !canvasRect) {
        fail(error, Localization::Text(QStringLiteral("ErrorPictureNoDiagram")));
        return std::nullopt;
    }
    const Config &config = common->config();
    const QSizeF canvas = config.LocalCanvasSize(engine->screenSize().height());
    Layout layout;
    layout.title = config.Title;
    // The scale is lowered here first, so the refusal below is left for sizes that scaling down
    // cannot cure, such as an empty canvas.
    layout.times = PicturePlan::FittingTimes(canvas);
    layout.cut = PicturePlan::CutSize(canvas, layout.times);
    if (const QString refusal = PicturePlan::Refusal(layout.cut); !refusal.isEmpty()) {
        fail(error, refusal);
        return std::nullopt;
    }
    // The zoom is a divisor below, so a zero or negative scale counts as 1.
    const qreal zoom = config.DisplayScale > 0 ? config.DisplayScale : 1;
    const QRectF r = *canvasRect;
    const QPointF centre = r.center();

    // The whole cut is the starting point; it stays when margin print is asked for or when the
    // trim finds no node on the canvas.
    layout.region = QRect(QPoint(0, 0), layout.cut);
    if (!config.IsMarginPrint) {
        // Main rects at zoom 1 from the canvas centre, y up, as the trim measures them.
        std::vector<QRectF> nodes;
        // Takes the pan and zoom out of each rect and turns y upwards. With the centre at (500,
        // 400) and zoom 2, a rect from x 520 to 560 and y 380 to 390 becomes left 10, width 20,
        // height 5 and y (400 - 390) / 2 = 5. The QRectF's top() is therefore the lower edge of
        // the node, which is how TrimBox reads it.
        auto add = [&](const std::vector<GameObject *> &objects, auto mainRect) {
            for (GameObject *o : objects)
                if (const auto s = (common->*mainRect)(o))
                    nodes.emplace_back((s->left() - centre.x()) / zoom, (centre.y() - s->bottom()) / zoom,
                                       s->width() / zoom, s->height() / zoom);
        };
        add(common->GetPersonObjects(), &Common::GetPersonMainRect);
        add(common->GetRelationObjects(), &Common::GetRelationMainRect);
        add(common->GetGroupObjects(), &Common::GetGroupMainRect);
        // The box counts rows from the bottom and the region from the top. In a cut 1000 high, a
        // box at y 100 that is 300 high starts at row 1000 - 100 - 300 = 600.
        if (const auto box = PicturePlan::TrimBox(canvas, layout.times, nodes))
            layout.region =
                QRect(box->x(), layout.cut.height() - box->y() - box->height(), box->width(), box->height());
    }
    layout.size = layout.region.size();

    // The cut's right and top edges are the canvas's: its columns count back from the right edge.
    const qreal k = layout.times / zoom;
    // Here k is picture pixels per scene pixel: times 0.5 at zoom 2 gives 0.25. With the canvas
    // ending at x 2000, a cut 1000 wide and a region from 600 to 900, the source starts at 2000 -
    // 400 / 0.25 = 400 and is 300 / 0.25 = 1200 wide.
    layout.source =
        QRectF(r.right() + (layout.region.left() - layout.cut.width()) / k, r.top() + layout.region.top() / k,
               layout.size.width() / k, layout.size.height() / k);
    return layout;
}

// Serves both the full picture and the thumbnail, since the scale comes from the layout itself.
// Only the source's width sets it; the source's height is not read, and the number of picture rows
// decides how far down the scene is drawn.
QImage DiagramExport::Render(const Layout &layout, int bandRows)
{
    Engine *engine = Engine::current();
    if (!engine || layout.size.isEmpty())
        return {};
    QImage picture(layout.size, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had. Compose and WriteFile report a null result as
    // a picture that is too large.
    if (picture.isNull())
        return {};
    const int width = layout.size.width(), height = layout.size.height();
    const qreal k = width / layout.source.width();
    // With zero rows per band the loop would never advance.
    bandRows = std::max(1, bandRows);
    WorldOnly world(*engine);
    // The last band takes what is left: 1100 rows at 512 a band are drawn as 512, 512 and 76.
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // A view onto the picture's own rows: the band is drawn in place.
        QImage band(picture.scanLine(top), width, rows, picture.bytesPerLine(), QImage::Format_RGB32);
        // Declared after the band so that it is destroyed first; a painter must not outlive the
        // image it paints on.
        QPainter painter(&band);
        painter.setRenderHints(kHints);
        // Where the background lets the screen show through, the screen is black.
        painter.fillRect(band.rect(), Qt::black);
        const QRectF source(layout.source.left(), layout.source.top() + top / k, layout.source.width(),
                            rows / k);
        // The band has to fill its rows edge to edge. Keeping the aspect ratio could leave a thin
        // strip wherever rounding makes the two rectangles differ slightly.
        engine->RenderScene(painter, QRectF(0, 0, width, rows), source, Qt::IgnoreAspectRatio);
    }
    return picture;
}

QImage DiagramExport::Thumbnail(QSize box)
{
    // An empty canvas would be a blank square on the white row: the picture placeholder says more.
    if (const Common *common = Common::Find(); common && common->GetPersonObjects().empty() &&
                                               common->GetRelationObjects().empty() &&
                                               common->GetGroupObjects().empty() && !box.isEmpty())
        return DefaultPictures::NoImage()->image().scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto layout = Plan();
    if (!layout || box.isEmpty() || layout->source.isEmpty())
        return {};
    // The smaller factor makes both sides fit. A source of 800 x 400 in a box of 200 x 200 gives
    // 0.25, so the nodes take 200 x 100 and sit 50 rows down.
    const qreal k = std::min(box.width() / layout->source.width(), box.height() / layout->source.height());
    // Only the pixel size is replaced; the source stays, so Render draws the same part of the
    // scene smaller. The clamp keeps a very long, thin diagram at least one pixel thick and stops
    // rounding from passing the box.
    layout->size = QSize(std::clamp(qRound(layout->source.width() * k), 1, box.width()),
                         std::clamp(qRound(layout->source.height() * k), 1, box.height()));
    const QImage nodes = Render(*layout);
    if (nodes.isNull())
        return {};
    QImage square(box, QImage::Format_RGB32);
    square.fill(nodes.pixel(0, 0)); // the canvas around the nodes
    QPainter painter(&square);
    painter.drawImage(QPoint((box.width() - nodes.width()) / 2, (box.height() - nodes.height()) / 2), nodes);
    // Ended by hand so that no painter is active on the image when it is handed out.
    painter.end();
    return square;
}

QImage DiagramExport::Compose(QString *error)
{
    const auto layout = Plan(error);
    if (!layout)
        return {};
    // Plan has already written its own message on failure, so only a failed render needs one here.
    QImage picture = Render(*layout);
    if (picture.isNull())
        fail(error, Localization::Text(QStringLiteral("ErrorPictureTooLarge"))
                        .arg(layout->size.width())
                        .arg(layout->size.height()));
    return picture;
}

// Draws the layout's source onto a device kVectorScale times as fine as the picture. The output
// goes through QSaveFile, so whatever stood under this name is replaced only by the commit at the
// end.
bool DiagramExport::WriteVector(const Layout &layout, const QString &fileName, Format format, QString *error)
{
    Engine *engine = Engine::current();
    if (!engine || layout.size.isEmpty() || format == Format::Png) {
        fail(error, Localization::Text(QStringLiteral("ErrorPictureNoDiagram")));
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(error, file.errorString());
        return false;
    }
    // A layout of 1000 x 500 becomes 4000 x 2000 units. The resolution below grows by the same
    // factor to 384 per inch, so the printed size stays 1000 / 96 inches wide.
    const QSize device = layout.size * kVectorScale;
    const QRectF target(QPointF(0, 0), QSizeF(device));
    auto draw = [&](QPaintDevice *on) {
        QPainter painter(on);
        painter.setRenderHints(kHints);
        painter.fillRect(target, Qt::black);
        WorldOnly world(*engine);
        NoItemCaches direct(engine->worldRoot());
        engine->RenderScene(painter, target, layout.source, Qt::IgnoreAspectRatio);
        // Ending the painter is what completes the SVG or PDF output, so its result has to be
        // known before the file is committed. The two guards undo their changes after this, on
        // leaving the lambda.
        return painter.end();
    };
    bool drawn = false;
    if (format == Format::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(device);
        svg.setViewBox(QRect(QPoint(0, 0), device));
        svg.setResolution(96 * kVectorScale);
        svg.setTitle(layout.title);
        drawn = draw(&svg);
    } else {
        // Written whole first, so that its text layer can be mended before the file is.
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&written);
        pdf.setCreator(QStringLiteral("relmap"));
        pdf.setTitle(layout.title);
        pdf.setResolution(96 * kVectorScale);
        // One picture pixel is a 96th of an inch, as on a screen.
        const QSizeF points(layout.size.width() * 0.75, layout.size.height() * 0.75);
        // For 1000 pixels the page is 750 points, or 10.42 inches, which at 384 units per inch is
        // the 4000 units the target covers.
        pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        // A margin would move the origin inwards and push the drawing's far edges off the page.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The order matters: the buffer holds a complete PDF only once draw has returned.
        // Comparing with the unmended size works because mending keeps the length.
        drawn = draw(&pdf) && file.write(MendPdfTextLayer(written.data())) == written.data().size();
    }
    if (!drawn || !file.commit()) {
        fail(error, file.errorString().isEmpty() ? Localization::Text(QStringLiteral("ErrorPictureNoDiagram"))
                                                 : file.errorString());
        return false;
    }
    return true;
}

bool DiagramExport::WritePng(const QImage &picture, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(error, file.errorString());
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        fail(error, writer.errorString());
        // A half-written picture is in the temporary file at this point; cancelling drops it and
        // leaves the target alone.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        fail(error, file.errorString());
        return false;
    }
    return true;
}

// The name is checked before anything is planned, so an unknown extension gets its own message
// even without a diagram. Vector formats skip Render and need no memory for a full picture.
bool DiagramExport::WriteFile(const QString &fileName, QString *error)
{
    const auto format = FormatOf(fileName);
    if (!format) {
        fail(error, Localization::Text(QStringLiteral("ShareFormatUnknown")));
        return false;
    }
    const auto layout = Plan(error);
    if (!layout)
        return false;
    if (*format != Format::Png)
        return WriteVector(*layout, fileName, *format, error);
    const QImage picture = Render(*layout);
    if (picture.isNull()) {
        fail(error, Localization::Text(QStringLiteral("ErrorPictureTooLarge"))
                        .arg(layout->size.width())
                        .arg(layout->size.height()));
        return false;
    }
    return WritePng(picture, fileName, error);
}

std::optional<DiagramExport::Format> DiagramExport::FormatOf(const QString &fileName)
{
    // The suffix is what follows the last dot, so "map.old.PDF" is a PDF and a name without a dot
    // gives none.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

} // namespace relmap
