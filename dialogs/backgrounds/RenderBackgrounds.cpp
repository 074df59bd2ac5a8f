// Draws the background chooser's built-in pictures, once per build:
//     relmap-render-backgrounds LIST OUTDIR
// LIST holds one picture a line, "Kind Suffix" ('#' starts a comment), Kind "Sheet" (a whole picture)
// or "Particle" (a pattern that tiles without seams). Each becomes OUTDIR/Background<Kind><Suffix>.jpg
// for a sheet, .png for a pattern.
// Everything is drawn here from fixed seeds, so every build gives the same pictures. Exits non-zero,
// naming the line, for a kind or suffix it cannot draw.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

namespace {

constexpr int kSheetWidth = 600;
constexpr int kSheetHeight = 800;
// The patterns repeat in steps of 32, 64 or 128, which all divide 256, so the last step of one
// tile meets the first of the next. Another tile size has to keep that, or seams show.
constexpr int kTile = 256;

// Prints to stderr and hands back the exit code, so main can leave with a single return statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "relmap-render-backgrounds: %s\n", qPrintable(message));
    return 1;
}

// A new QImage holds undefined pixels, so the fill is needed even where a painter covers
// everything later. The 32-bit format is what lets grain, stripes and linen treat a scan line as
// an array of QRgb.
QImage blank(int w, int h, QColor fill)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Per-pixel grain of +-amount in every channel. Independent per pixel, so a tile stays seamless.
void grain(QImage &image, int amount, unsigned seed)
{
    // The generator is local and seeded by the caller, so the grain of one picture does not depend
    // on which others were drawn before it.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> d(-amount, amount);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset serves all three channels, so the grain changes brightness and hardly the
            // hue.
            const int n = d(random);
            const QRgb c = row[x];
            // The clamp matters near the ends of the range: notebook's red is 253, and 253 + 3 =
            // 256 would be masked to 0 by qRgba, a dark speck on white paper. Alpha passes
            // through; the sheets are opaque here, so premultiplied and plain colour values are
            // the same.
            row[x] = qRgba(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255), qAlpha(c));
        }
    }
}

// Stops run from 0 at the top row to 1 at the bottom row of r, whatever its height; on an
// 800-pixel sheet a stop at 0.55 lies near row 439.
void verticalGradient(QPainter &p, QRect r, std::initializer_list<std::pair<qreal, QColor>> stops)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    p.fillRect(r, g);
}

// Leaves the painter with no pen and the gradient as its brush, so a caller that draws shapes
// afterwards has to set its own.
void softGlow(QPainter &p, QPointF centre, qreal radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    // The parameter is a copy, so it can be reused for the outer stop: same colour, alpha 0. The
    // glow has faded out exactly where the ellipse ends, and no rim shows.
    colour.setAlpha(0);
    g.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void woodFrame(QPainter &p, QRect r, int width, QColor wood)
{
    QPainterPath frame;
    frame.addRect(r);
    // The path's default odd-even rule turns the second rectangle into a hole, so the fill covers
    // just the border and leaves the sheet inside untouched.
    frame.addRect(r.adjusted(width, width, -width, -width));
    p.fillPath(frame, wood);
    // A darker line along the inner edge sets the frame off from the board.
    p.setPen(QPen(wood.darker(130), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(width, width, -width, -width));
}

// Draws at the point and at its copies one tile away, so shapes crossing an edge wrap round.
void wrapped(const std::function<void(QPointF)> &draw, QPointF at)
{
    // Nine draws, the middle one at the point itself. A shape centred at x = 250 and reaching 13
    // to the right is cut at 256; its copy at x = -6 supplies the missing part on the left. This
    // holds for shapes that reach less than a tile from their centre. The callback must draw the
    // same shape each time, so random values are taken before the call.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            draw(at + QPointF(dx * kTile, dy * kTile));
}

QImage paper()
{
    QImage image = blank(kSheetWidth, kSheetHeight, QColor(0xfa, 0xf7, 0xf0));
    // Grain goes on before the painter opens, so what is painted afterwards lies over it without
    // noise of its own.
    grain(image, 5, 11);
    QPainter p(&image);
    // The radius is 600 and the tint starts at 0.6 of it, 360 from the centre. The middles of the
    // left and right edges, 300 away, stay plain; a corner is 500 away, 0.83 of the radius, and
    // gets an alpha of about 41 of the 70.
    QRadialGradient vignette(QPointF(kSheetWidth / 2.0, kSheetHeight / 2.0), kSheetHeight * 0.75);
    vignette.setColorAt(0.6, QColor(0xc8, 0xb8, 0x98, 0));
    vignette.setColorAt(1, QColor(0xc8, 0xb8, 0x98, 70));
    p.fillRect(image.rect(), vignette);
    return image;
}

QImage dawn()
{
    QImage image = blank(kSheetWidth, kSheetHeight, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, image.rect(),
                     {{0, QColor(0xd6, 0xeb, 0xfa)}, {0.55, QColor(0xe8, 0xdf, 0xf7)}, {1, QColor(0xff, 0xe1, 0xd0)}});
    // Both glows are translucent and come after the gradient, which would otherwise paint over
    // them.
    softGlow(p, {kSheetWidth * 0.78, kSheetHeight * 0.82}, 260, QColor(255, 244, 214, 170));
    softGlow(p, {kSheetWidth * 0.15, kSheetHeight * 0.2}, 220, QColor(255, 255, 255, 120));
    return image;
}

QImage mint()
{
    QImage image = blank(kSheetWidth, kSheetHeight, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The axis runs from corner to corner, so the colour deepens towards the bottom right.
    QLinearGradient g(0, 0, kSheetWidth, kSheetHeight);
    g.setColorAt(0, QColor(0xf0, 0xfb, 0xf6));
    g.setColorAt(1, QColor(0xc4, 0xec, 0xdd));
    p.fillRect(image.rect(), g);
    std::mt19937 random(23);
    std::uniform_real_distribution<qreal> x(0, kSheetWidth), y(0, kSheetHeight), r(30, 110);
    // Glows may overlap, and their whites add up, or run over the edge, where they are simply cut:
    // a sheet is not tiled and needs no wrapping.
    for (int i = 0; i < 14; ++i)
        softGlow(p, {x(random), y(random)}, r(random), QColor(255, 255, 255, 90));
    return image;
}

QImage chalkboard()
{
    QImage image = blank(kSheetWidth, kSheetHeight, QColor(0x2f, 0x4a, 0x3c));
    grain(image, 7, 31);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Wiped chalk: wide, faint strokes.
    std::mt19937 random(37);
    std::uniform_real_distribution<qreal> x(0, kSheetWidth), y(0, kSheetHeight), len(120, 320);
    for (int i = 0; i < 18; ++i) {
        const QPointF a(x(random), y(random));
        // An alpha of 14 in 255 is about 5 percent, so a single stroke barely shows and the smears
        // appear mainly where strokes cross.
        p.setPen(QPen(QColor(255, 255, 255, 14), 46, Qt::SolidLine, Qt::RoundCap));
        // The two lengths are separate draws: a stroke goes 120 to 320 to the right, while its
        // drop is between 120 * 0.15 - 20 = -2 and 320 * 0.15 - 20 = 28. All strokes are thus
        // nearly level.
        p.drawLine(a, a + QPointF(len(random), len(random) * 0.15 - 20));
    }
    // The frame comes last to cover the strokes that run into the border.
    woodFrame(p, image.rect(), 26, QColor(0x9a, 0x6b, 0x3f));
    return image;
}

QImage corkboard()
{
    QImage image = blank(kSheetWidth, kSheetHeight, QColor(0xc4, 0x9a, 0x6c));
    grain(image, 10, 41);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    std::mt19937 random(43);
    std::uniform_real_distribution<qreal> x(0, kSheetWidth), y(0, kSheetHeight), r(0.8, 3.2);
    // Both ends are included, so 0 to 2 matches the three entries of tones; a tone added there
    // needs the upper end raised as well.
    std::uniform_int_distribution<int> tone(0, 2);
    const QColor tones[] = {QColor(0x8e, 0x63, 0x3b, 150), QColor(0xe2, 0xc0, 0x92, 150),
                            QColor(0x6e, 0x48, 0x28, 110)};
    for (int i = 0; i < 5200; ++i) {
        p.setBrush(tones[tone(random)]);
        const qreal radius = r(random);
        // Flecks are slightly flattened, and those falling on the border vanish under the frame
        // drawn after the loop.
        p.drawEllipse(QPointF(x(random), y(random)), radius, radius * 0.8);
    }
    woodFrame(p, image.rect(), 24, QColor(0xb5, 0x83, 0x52));
    return image;
}

QImage notebook()
{
    QImage image = blank(kSheetWidth, kSheetHeight, QColor(0xfd, 0xfd, 0xfb));
    grain(image, 3, 53);
    QPainter p(&image);
    p.setPen(QPen(QColor(0xb9, 0xd3, 0xee), 2));
    // Twenty rules, from 96 down to 96 + 19 * 36 = 780; the space above the first is the page's
    // head.
    for (int y = 96; y < kSheetHeight; y += 36)
        p.drawLine(0, y, kSheetWidth, y);
    p.setPen(QPen(QColor(0xf0, 0xa0, 0xa8), 2));
    // Drawn after the blue rules, so the red margin line runs unbroken across them.
    p.drawLine(72, 0, 72, kSheetHeight);
    return image;
}

QImage sky()
{
    QImage image = blank(kSheetWidth, kSheetHeight, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, image.rect(), {{0, QColor(0x8c, 0xc8, 0xf0)}, {1, QColor(0xee, 0xf8, 0xfe)}});
    std::mt19937 random(61);
    // The offsets that scatter a cloud's puffs: up to 70 sideways, but only 70 * 0.35 = 24.5 up or
    // down, which makes the cloud wider than it is tall.
    std::uniform_real_distribution<qreal> spread(-70, 70), size(40, 80);
    const QPointF clouds[] = {{120, 150}, {460, 280}, {200, 520}, {500, 660}};
    // Each cloud is seven overlapping glows round its centre; where they overlap the white
    // thickens, so the middle is denser than the rim.
    for (const QPointF &c : clouds)
        for (int i = 0; i < 7; ++i)
            softGlow(p, c + QPointF(spread(random), spread(random) * 0.35), size(random),
                     QColor(255, 255, 255, 150));
    return image;
}

QImage kraft()
{
    QImage image = blank(kSheetWidth, kSheetHeight, QColor(0xd4, 0xb6, 0x8c));
    grain(image, 6, 71);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    std::mt19937 random(73);
    std::uniform_real_distribution<qreal> x(0, kSheetWidth), y(0, kSheetHeight), angle(0, 6.2832),
        len(6, 22);
    for (int i = 0; i < 2600; ++i) {
        const QPointF a(x(random), y(random));
        const qreal t = angle(random), l = len(random);
        // Two fibres in three are dark and every third one is light.
        p.setPen(QPen(i % 3 ? QColor(0x9c, 0x7a, 0x50, 60) : QColor(0xf2, 0xe2, 0xc4, 70), 1.2));
        // The angle covers a full turn, so the fibres have no common direction.
        p.drawLine(a, a + QPointF(std::cos(t) * l, std::sin(t) * l));
    }
    return image;
}

QImage night()
{
    QImage image = blank(kSheetWidth, kSheetHeight, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    verticalGradient(p, image.rect(), {{0, QColor(0x14, 0x1b, 0x36)}, {1, QColor(0x43, 0x45, 0x78)}});
    p.setPen(Qt::NoPen);
    std::mt19937 random(79);
    std::uniform_real_distribution<qreal> x(0, kSheetWidth), y(0, kSheetHeight), r(0.6, 2.2);
    std::uniform_int_distribution<int> alpha(90, 230);
    for (int i = 0; i < 260; ++i) {
        // A random alpha as well as a random radius makes some stars faint and others bright.
        p.setBrush(QColor(255, 255, 240, alpha(random)));
        const qreal radius = r(random);
        p.drawEllipse(QPointF(x(random), y(random)), radius, radius);
    }
    // The glow is translucent, so stars beneath it are veiled but not removed.
    softGlow(p, {kSheetWidth * 0.8, kSheetHeight * 0.14}, 90, QColor(255, 250, 220, 120));
    return image;
}

QImage dots()
{
    QImage image = blank(kTile, kTile, QColor(0xff, 0xf8, 0xee));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xc4, 0xb4));
    // Two dots in each 64-unit cell, the second half a cell right and down, give staggered rows.
    // With radius 9 they span 7 to 25 and 39 to 57 of the cell, so none touches the tile's edge
    // and no wrapping is needed.
    for (int y = 0; y < kTile; y += 64)
        for (int x = 0; x < kTile; x += 64) {
            p.drawEllipse(QPointF(x + 16, y + 16), 9, 9);
            p.drawEllipse(QPointF(x + 48, y + 48), 9, 9);
        }
    return image;
}

QImage grid()
{
    QImage image = blank(kTile, kTile, Qt::white);
    QPainter p(&image);
    for (int i = 0; i < kTile; i += 32) {
        // i % 128 is zero at 0 and 128, so every fourth line is the darker one. Lines are two
        // pixels wide starting at i; the last begins at 224, and the next tile's line at 0
        // continues the spacing of 32.
        p.fillRect(i, 0, 2, kTile, i % 128 ? QColor(0xe2, 0xec, 0xf7) : QColor(0xc4, 0xd8, 0xef));
        p.fillRect(0, i, kTile, 2, i % 128 ? QColor(0xe2, 0xec, 0xf7) : QColor(0xc4, 0xd8, 0xef));
    }
    return image;
}

QImage stripes()
{
    QImage image = blank(kTile, kTile, Qt::white);
    // A pixel's colour depends only on x + y modulo 64, which gives diagonal bands: 22 pixels
    // tinted, 42 pale. Moving x or y by 256 adds four whole periods, so the bands carry on in the
    // next tile.
    for (int y = 0; y < kTile; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kTile; ++x)
            row[x] = (x + y) % 64 < 22 ? qRgb(0xd9, 0xef, 0xe6) : qRgb(0xf7, 0xfc, 0xfa);
    }
    return image;
}

QImage gingham()
{
    QImage image = blank(kTile, kTile, Qt::white);
    QPainter p(&image);
    // The weave comes from the translucency: one band covers the white by about 27 percent, and
    // where a row and a column cross, two layers give about 47 percent. An opaque colour would
    // lose the darker squares.
    const QColor band(0xee, 0x8f, 0x9e, 70);
    for (int i = 0; i < kTile; i += 64) {
        p.fillRect(i, 0, 32, kTile, band);
        p.fillRect(0, i, kTile, 32, band);
    }
    return image;
}

QImage linen()
{
    QImage image = blank(kTile, kTile, QColor(0xee, 0xe6, 0xd8));
    std::mt19937 random(97);
    std::uniform_int_distribution<int> d(-9, 9);
    // One offset for each row and one for each column act as threads: every pixel of a row shares
    // that row's value, so a thread keeps its shade right across the tile and into the next.
    int rows[kTile], cols[kTile];
    for (int i = 0; i < kTile; ++i) {
        rows[i] = d(random);
        cols[i] = d(random);
    }
    for (int y = 0; y < kTile; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kTile; ++x) {
            // The average of two values within 9 stays within 9, so the base channels, 216 to 238,
            // move between 207 and 247 and need no clamp. Widening the range of d could need one.
            const int n = (rows[y] + cols[x]) / 2;
            const QRgb c = row[x];
            row[x] = qRgb(qRed(c) + n, qGreen(c) + n, qBlue(c) + n);
        }
    }
    grain(image, 3, 101);
    return image;
}

QImage waves()
{
    QImage image = blank(kTile, kTile, QColor(0xf3, 0xf8, 0xfc));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xa9, 0xcc, 0xe8), 3, Qt::SolidLine, Qt::RoundCap));
    // Rows start above the tile and end below it, because a wave swings 7 either way and has a
    // stroke width: the curve at 0 and the one at 256 each show the part that the other has cut
    // off.
    for (int y0 = -32; y0 <= kTile + 32; y0 += 32) {
        QPainterPath wave;
        // The curve runs 8 past both sides so that its round ends fall outside the picture. A
        // period of 128 fits twice into 256, so height and slope agree at the left and right
        // edges.
        for (int x = -8; x <= kTile + 8; x += 2) {
            const QPointF at(x, y0 + 7 * std::sin(2 * M_PI * x / 128.0));
            x == -8 ? wave.moveTo(at) : wave.lineTo(at);
        }
        p.drawPath(wave);
    }
    return image;
}

QImage diamonds()
{
    QImage image = blank(kTile, kTile, QColor(0xf5, 0xf1, 0xfb));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe3, 0xd8, 0xf4));
    // The bounds include 256, unlike the loop in dots: these diamonds are centred on the edges,
    // and each edge must receive its half of the shape.
    for (int y = 0; y <= kTile; y += 64)
        for (int x = 0; x <= kTile; x += 64) {
            const QPointF c(x, y);
            const QPointF diamond[] = {c + QPointF(0, -26), c + QPointF(20, 0), c + QPointF(0, 26),
                                       c + QPointF(-20, 0)};
            p.drawPolygon(diamond, 4);
        }
    p.setPen(QPen(QColor(0xc9, 0xb8, 0xe6), 1.5, Qt::DashLine));
    // The lines lie where x - y or x + y is 32 more than a multiple of 64. A diamond reaches at
    // most 26 in that measure from its own centre, so the lines pass between the diamonds.
    // Starting at -256 brings in the lines that enter through the left side.
    for (int i = -kTile; i <= kTile; i += 64) {
        p.drawLine(QPointF(i + 32, 0), QPointF(i + 32 + kTile, kTile));
        p.drawLine(QPointF(i + 32 + kTile, 0), QPointF(i + 32, kTile));
    }
    return image;
}

QImage confetti()
{
    QImage image = blank(kTile, kTile, QColor(0xff, 0xfd, 0xf7));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(0xf7, 0xb2, 0xbd), QColor(0xa8, 0xd8, 0xea), QColor(0xfc, 0xe3, 0x8a),
                              QColor(0xb5, 0xe4, 0xb4), QColor(0xd4, 0xbf, 0xf0)};
    std::mt19937 random(109);
    std::uniform_real_distribution<qreal> at(0, kTile), angle(0, 180);
    for (int i = 0; i < 28; ++i) {
        const QPointF c(at(random), at(random));
        // Taken once outside the callback, so all nine copies turn alike and the pieces match
        // across the edges.
        const qreal turn = angle(random);
        p.setBrush(colours[i % 5]);
        wrapped([&](QPointF o) {
            // Each copy moves and turns the painter's coordinates; without save and restore the
            // next copy would start from the shifted ones.
            p.save();
            p.translate(o);
            p.rotate(turn);
            p.drawRoundedRect(QRectF(-9, -4, 18, 8), 3, 3);
            p.restore();
        }, c);
    }
    return image;
}

QImage stars()
{
    QImage image = blank(kTile, kTile, QColor(0xee, 0xf4, 0xfd));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xd3, 0x6b));
    std::mt19937 random(113);
    std::uniform_real_distribution<qreal> at(0, kTile), size(6, 13);
    for (int i = 0; i < 14; ++i) {
        const QPointF c(at(random), at(random));
        const qreal r = size(random);
        QPolygonF star;
        // Ten corners 36 degrees apart, alternating between the full radius and 0.45 of it: with r
        // = 10, the tips lie at 10 and the notches at 4.5. The angle starts at -90 degrees, which
        // points up because y grows downwards.
        for (int k = 0; k < 10; ++k) {
            const qreal radius = k % 2 ? r * 0.45 : r;
            const qreal t = -M_PI / 2 + k * M_PI / 5;
            star << QPointF(std::cos(t) * radius, std::sin(t) * radius);
        }
        wrapped([&](QPointF o) { p.drawPolygon(star.translated(o)); }, c);
    }
    return image;
}

// The key is kind and suffix joined, as main builds it from a line of the list. Every call returns
// the same static map, which main relies on when it compares iterators obtained from separate
// calls.
const std::map<QString, std::function<QImage()>> &painters()
{
    static const std::map<QString, std::function<QImage()>> all{
        {"SheetPaper", paper},         {"SheetDawn", dawn},           {"SheetMint", mint},
        {"SheetChalkboard", chalkboard}, {"SheetCorkboard", corkboard}, {"SheetNotebook", notebook},
        {"SheetSky", sky},             {"SheetKraft", kraft},         {"SheetNight", night},
        {"ParticleDots", dots},        {"ParticleGrid", grid},        {"ParticleStripes", stripes},
        {"ParticleGingham", gingham},  {"ParticleLinen", linen},      {"ParticleWaves", waves},
        {"ParticleDiamonds", diamonds}, {"ParticleConfetti", confetti}, {"ParticleStars", stars},
    };
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return fail(QStringLiteral("usage: relmap-render-backgrounds LIST OUTDIR"));
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(list.fileName()));
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QTextStream in(&list);
    // The count goes up in the loop header, so skipped blank and comment lines count too and an
    // error names the line as an editor shows it.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        // "Sheet Paper" looks up "SheetPaper". A line with one word or three takes the same end()
        // path as an unknown name, so one check below reports both.
        const auto painter = parts.size() == 2 ? painters().find(parts[0] + parts[1]) : painters().end();
        if (painter == painters().end())
            return fail(QStringLiteral("line %1: no picture drawn for \"%2\"").arg(number).arg(line));
        // Drops the alpha channel, which these opaque pictures do not use and JPEG cannot store.
        const QImage image = painter->second().convertToFormat(QImage::Format_RGB32);
        // Grained sheets compress badly as PNG and decode slowly; as JPEG one decodes well inside the
        // chooser's budget for a frame. Patterns have hard edges and stay PNG.
        const bool sheet = parts[0] == QStringLiteral("Sheet");
        const QString file = outDir + QStringLiteral("/Background") + parts[0] + parts[1] +
                             (sheet ? QStringLiteral(".jpg") : QStringLiteral(".png"));
        // 92 is the JPEG quality; -1 leaves PNG at its default. The first failed write ends the
        // run with files from earlier lines left in place, and a missing output directory ends
        // here as well, since saving does not create it.
        if (!image.save(file, sheet ? "JPEG" : "PNG", sheet ? 92 : -1))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
