// Draws the icon picker's built-in icons from a colour emoji font, once per build:
//     relmap-render-icons FONT LIST OUTDIR
// LIST holds one icon a line, "Suffix CODEPOINT..." (hexadecimal; '#' starts a comment). Each becomes
// OUTDIR/icon<Suffix>.png, 256 x 256 with a clear background. Exits non-zero, naming the icon, when
// the font cannot be read or draws nothing for an icon.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kSize = 256;
// Free space on each side: the glyph is fitted into 256 - 2 * 10 = 236 pixels.
constexpr int kMargin = 10;
// Colour bitmap fonts carry one strike; drawing at its own size and scaling the picture once keeps
// the edges clean.
constexpr int kStrikePixels = 109;

int fail(const QString &message)
{
    std::fprintf(stderr, "relmap-render-icons: %s\n", qPrintable(message));
    return 1;
}

// The smallest rectangle holding the visible pixels, or a null one if there are none. An alpha of
// 8 or less counts as empty, so a faint fringe does not enlarge the box and shrink the icon.
QRect opaqueBounds(const QImage &image)
{
    // The bounds start inside out, so the first visible pixel sets all four; right still at -1
    // means that none was found. A single pixel at (5, 7) gives a rectangle 1 wide and 1 high.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Returns a null image when nothing visible was drawn, which main reports as an error.
QImage render(const QString &family, const QString &text)
{
    // Four by two strikes, 436 x 218, leaves room round a glyph wider or taller than its nominal
    // size.
    QImage canvas(kStrikePixels * 4, kStrikePixels * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter p(&canvas);
        QFont font(family);
        font.setPixelSize(kStrikePixels);
        p.setFont(font);
        p.drawText(canvas.rect(), Qt::AlignCenter, text);
    }
    const QRect bounds = opaqueBounds(canvas);
    if (bounds.isEmpty())
        return {};
    // Cropping first makes the visible glyph fill the space, whatever bearings the font gives it.
    // A crop of 136 x 128 grows to 236 x 222 and is then placed at (10, 17), centred on both axes.
    const QImage glyph = canvas.copy(bounds).scaled(kSize - 2 * kMargin, kSize - 2 * kMargin,
                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage icon(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.drawImage((kSize - glyph.width()) / 2, (kSize - glyph.height()) / 2, glyph);
    p.end();
    // Back to plain alpha, the form in which PNG stores colours.
    return icon.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform when constructed; with
    // it the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return fail(QStringLiteral("usage: relmap-render-icons FONT LIST OUTDIR"));
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A failed load gives the id -1. Of a file with several families only the first is used.
    if (id < 0 || families.isEmpty())
        return fail(QStringLiteral("cannot read the font %1").arg(QString::fromLocal8Bit(argv[1])));

    QFile list(QString::fromLocal8Bit(argv[2]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(list.fileName()));
    const QString outDir = QString::fromLocal8Bit(argv[3]);
    QTextStream in(&list);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        QString text;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            bool ok = false;
            const char32_t codePoint = fields[i].toUInt(&ok, 16);
            if (!ok)
                return fail(QStringLiteral("line %1: %2 is no code point").arg(lineNumber).arg(fields[i]));
            // A code point above FFFF becomes two UTF-16 units. All the line's code points go into
            // one string, so a sequence such as a base and its modifier can be drawn as a single
            // picture.
            text += QString::fromUcs4(&codePoint, 1);
        }
        // Reached when a line has a suffix and nothing after it.
        if (text.isEmpty())
            return fail(QStringLiteral("line %1: no code points").arg(lineNumber));
        const QImage icon = render(families.first(), text);
        if (icon.isNull())
            return fail(
                QStringLiteral("line %1: the font draws nothing for %2").arg(lineNumber).arg(fields[0]));
        const QString file = outDir + QStringLiteral("/icon") + fields[0] + QStringLiteral(".png");
        if (!icon.save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
