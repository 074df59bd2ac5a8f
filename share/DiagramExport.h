#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

namespace relmap {

// One picture of the whole diagram on the editor screen loaded in the current engine: the canvas at
// zoom 1, scaled to at most 4032 pixels high (and further down to stay within the picture limits), cut to the canvas and (unless the diagram asks for
// margin print) trimmed to the nodes plus a margin; see PicturePlan. The pixels are rendered straight
// from the scene, never read back from the screen, and only the world layer is drawn: menus, dialogs,
// message boxes and ads never show in it. The selection marks do, so callers clear the selection a
// frame before.
class DiagramExport
{
public:
    // Rows rendered at a time: bounds what a render of a large picture needs beside the picture.
    static constexpr int kBandRows = 512;
    // Device units per picture pixel in SVG and PDF, so node pictures keep their own resolution.
    static constexpr int kVectorScale = 4;

    enum class Format { Png, Svg, Pdf };

    struct Layout
    {
        QRectF source; // what is drawn, in the Qt scene's pixels (y down)
        QSize size;    // the picture's pixels
        QSize cut;     // the picture of the whole canvas
        QRect region;  // the picture's place in the cut, top-down
        float times = 1;
        QString title; // the diagram's title, for the vector files' metadata
    };

    // The picture of the editor scene as it is now: pan and zoom are taken out, so the result is the
    // picture at the neutral place and zoom 1. None, with a message, when no editor screen is loaded
    // or the picture would be too large.
    static std::optional<Layout> Plan(QString *error = nullptr);
    // Renders the layout into an opaque picture (every pixel's alpha is 1), band by band.
    static QImage Render(const Layout &layout, int bandRows = kBandRows);
    // Plan and Render: the composed picture of the loaded editor scene, or a null image and a message.
    static QImage Compose(QString *error = nullptr);
    // The same picture fitted into box and centred on the canvas colour: the list's thumbnail, which
    // shows the nodes rather than whatever lay in the middle of the screen (the picture placeholder
    // for a diagram without nodes). Null when none can be made.
    static QImage Thumbnail(QSize box);

    // The same region and trim as vector shapes and real text.
    static bool WriteVector(const Layout &layout, const QString &fileName, Format format, QString *error);
    // All or nothing: an earlier file stays whole when the write fails.
    static bool WritePng(const QImage &picture, const QString &fileName, QString *error);
    // The picture of the loaded editor in the file's format (by its extension).
    static bool WriteFile(const QString &fileName, QString *error);

    // By the extension, case-insensitively; none for any other.
    static std::optional<Format> FormatOf(const QString &fileName);
};

} // namespace relmap
