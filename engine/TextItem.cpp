/*
 * Lays out a text in its rect and paints it, keeping the result between paints. A setter that
 * changes something calls invalidate(), and layout() rebuilds the lines when they are next needed,
 * by auto-size, fit to width or the plain font size. boundingRect() and the drawing code share
 * that one layout, while PreferredSize() builds its own. paint() skips unreadable text, draws
 * directly or blits a pixmap of the glyphs.
 */
#include "engine/TextItem.h"

#include "engine/UiFont.h"
#include "engine/YUpFlip.h"

#include "engine/DeviceBlit.h"
#include "engine/PaintCull.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace relmap {

TextItem::TextItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setTransform(YUpFlip());
}

TextItem::~TextItem() = default;

void TextItem::SetRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    invalidate();
}

void TextItem::SetText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidate();
}

void TextItem::SetStyle(const TextStyle &style)
{
    if (style == m_style)
        return;
    m_style = style;
    invalidate();
}

void TextItem::SetCachedWhole(bool on)
{
    setCacheMode(on ? DeviceCoordinateCache : NoCache);
    // paint() does not use this pixmap while Qt's item cache is on, so it need not take up memory.
    m_cache = QPixmap();
}

void TextItem::invalidate()
{
    prepareGeometryChange();
    m_valid = false;
    // The pixmap has the text, font and colour drawn into it, so it goes stale with the layout.
    m_cache = QPixmap();
    update();
}

QString TextItem::Shortened(const QString &text)
{
    // Cut at whole characters: a surrogate pair is never split.
    auto cutAt = [&](qsizetype at) {
        // If the cut falls between the halves of a pair, the whole pair goes: a cut at 10000 then
        // keeps 9999 units and the ellipsis.
        if (at > 0 && at < text.size() && text[at].isLowSurrogate())
            --at;
        return text.left(at) + QChar(0x2026);
    };
    qsizetype lines = 1;
    const qsizetype end = std::min(text.size(), kMaxShownCharacters);
    for (qsizetype i = 0; i < end; ++i)
        if (text[i] == QLatin1Char('\n') && ++lines > kMaxShownLines)
            return cutAt(i);
    return text.size() > kMaxShownCharacters ? cutAt(kMaxShownCharacters) : text;
}

QString TextItem::shownText() const
{
    // Texts come from outside (a diagram may name a person with a million characters): what is laid
    // out is bounded, what is kept is not.
    QString text = Shortened(m_text);
    // QTextLayout breaks lines at the Unicode line separator, not at a newline character.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (!m_style.vertical)
        return text;
    QString stacked;
    // Splitting at graphemes keeps a letter and its combining marks on one line: "AB" becomes "A",
    // separator, "B".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (graphemes.toNextBoundary() >= 0) {
        const qsizetype end = graphemes.position();
        if (!stacked.isEmpty())
            stacked += QChar::LineSeparator;
        stacked += text.mid(start, end - start);
        start = end;
    }
    return stacked;
}

TextItem::Layout TextItem::build(qreal fontSize, qreal width, bool wrap) const
{
    return build(fontSize, width, wrap, shownText());
}

TextItem::Layout TextItem::build(qreal fontSize, qreal width, bool wrap, const QString &text) const
{
    Layout out;
    out.fontSize = fontSize;
    out.layout = std::make_unique<QTextLayout>(text, UiFont::Font(fontSize, m_style.bold));
    QTextOption option;
    Qt::Alignment horizontal = m_style.alignment & Qt::AlignHorizontal_Mask;
    if (m_style.vertical)
        horizontal = Qt::AlignHCenter;
    option.setAlignment(horizontal ? horizontal : Qt::AlignLeft);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    out.layout->setCacheEnabled(true);
    out.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
        // A width of 0 or less means no limit, which PreferredSize() uses to measure unwrapped
        // text.
        line.setLineWidth(width > 0 ? width : std::numeric_limits<qreal>::max() / 4);
        line.setPosition({0, y});
        out.naturalWidth = std::max(out.naturalWidth, line.naturalTextWidth());
        // The spacing counts for the last line too: three lines of height 50 at 1.2 give a height
        // of 180.
        y += line.height() * m_style.lineSpacing;
    }
    out.layout->endLayout();
    out.size = {out.naturalWidth, y};
    return out;
}

TextItem::Layout TextItem::fittedToWidth(qreal width) const
{
    Layout l = build(m_style.fontSize, width, false);
    if (width <= 0 || l.naturalWidth <= width + 0.01)
        return l;
    // Whole pixel sizes, rounded down so the shrunk line does fit.
    const qreal least = std::min(m_style.fitMinSize, m_style.fontSize);
    // Font size 40 with a text 250 wide in a width of 100 gives 16. At 800 wide it would give 5,
    // so a minimum of 10 wins and the text is cut below.
    const qreal size =
        std::max({1.0, std::floor(m_style.fontSize * width / l.naturalWidth), std::ceil(least)});
    l = build(size, width, false);
    if (l.naturalWidth <= width + 0.01)
        return l;
    const QFontMetricsF metrics(UiFont::Font(size, m_style.bold));
    return build(size, width, false, metrics.elidedText(shownText(), Qt::ElideRight, width));
}

const TextItem::Layout &TextItem::layout() const
{
    if (m_valid)
        return m_layout;
    const qreal width = m_rect.width();
    const bool wrap = m_style.wrap && !m_style.vertical;
    if (m_style.autoSize) {
        auto fits = [&](const Layout &l) {
            // Only the height counts when wrapping, as the lines are already broken to the width.
            return l.size.height() <= m_rect.height() + 0.01 && (wrap || l.naturalWidth <= width + 0.01);
        };
        // Swapped limits are put in order, and sizes below 1 are raised to 1.
        int lo = int(std::ceil(std::min(m_style.minSize, m_style.maxSize)));
        int hi = int(std::floor(std::max(m_style.minSize, m_style.maxSize)));
        lo = std::max(1, lo);
        hi = std::max(lo, hi);
        // Built first as the fallback: the smallest size is used even if the text does not fit at
        // it.
        m_layout = build(lo, width, wrap);
        while (lo < hi) {
            // Binary search, which relies on smaller sizes fitting wherever a larger one does.
            // From 10 to 72 it tries 41 first. Rounding up matters: with 10 and 11 left, rounding
            // down would try 10 again and never end.
            const int mid = (lo + hi + 1) / 2;
            Layout candidate = build(mid, width, wrap);
            if (fits(candidate)) {
                lo = mid;
                m_layout = std::move(candidate);
            } else {
                hi = mid - 1;
            }
        }
        if (m_layout.fontSize != lo)
            m_layout = build(lo, width, wrap);
    } else if (m_style.fitWidth && !m_style.vertical) {
        m_layout = fittedToWidth(width);
    } else {
        m_layout = build(m_style.fontSize, width, wrap);
    }
    m_valid = true;
    return m_layout;
}

qreal TextItem::usedFontSize() const
{
    return layout().fontSize;
}

QSizeF TextItem::layoutSize() const
{
    return layout().size;
}

QSizeF TextItem::PreferredSize(qreal width) const
{
    const qreal size = m_style.autoSize ? usedFontSize() : m_style.fontSize;
    const Layout natural = build(size, 0, false);
    if (width <= 0 || !m_style.wrap || m_style.vertical)
        return natural.size;
    // The width is that of the unwrapped text, even where it exceeds the given width; only the
    // height comes from wrapping.
    return {natural.naturalWidth, build(size, width, true).size.height()};
}

QRectF TextItem::boundingRect() const
{
    const QRectF box = YDownRect(m_rect);
    const Layout &l = layout();
    // Text may overflow its rect; grow the bounds so it is repainted whole.
    const qreal overflowY = std::max<qreal>(0, l.size.height() - box.height());
    const qreal overflowX = std::max<qreal>(0, l.naturalWidth - box.width());
    // Grown on both sides, since the alignment decides where the text spills: 130 wide in a box of
    // 100 adds 30 left and right.
    return box.adjusted(-overflowX, -overflowY, overflowX, overflowY);
}

void TextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_text.isEmpty() || m_style.color.a <= 0)
        return;
    if (PaintCull::Skips(painter, boundingRect()))
        return;
    const Layout &l = layout();
    const QTransform w = painter->worldTransform();
    // The y flip makes the determinant negative, hence the absolute value. Size 40 at scale 0.05
    // comes to 2 pixels and is skipped.
    const qreal scale = std::sqrt(std::abs(w.determinant()));
    if (l.fontSize * scale < kMinReadablePixels)
        return;
    // Qt's item cache holds the glyphs already; a vector file wants the text itself.
    if (cacheMode() != NoCache || PaintCull::DrawsVectors(painter)) {
        drawLayout(painter);
        return;
    }
    // Small texts (a zoomed-out diagram's names) blit the glyphs drawn at the size last shown.
    const QRectF bounds = boundingRect();
    const QRectF device = w.mapRect(bounds);
    const QSize size(int(std::ceil(device.width())) + 1, int(std::ceil(device.height())) + 1);
    // Rotated or sheared text is drawn directly, as is text over the pixel limit. The 64-bit
    // product cannot overflow at high zoom.
    if (w.type() <= QTransform::TxScale && qint64(size.width()) * size.height() <= kMaxCachedPixels) {
        const QPointF scales(w.m11(), w.m22());
        // Moving the text without zooming keeps size and scale, so the pixmap is reused.
        if (m_cache.isNull() || m_cacheSize != size || m_cacheScale != scales) {
            m_cache =
                DeviceBlit::Keep(painter, size, device.topLeft(), [this](QPainter *p) { drawLayout(p); });
            m_cacheSize = size;
            m_cacheScale = scales;
        }
        DeviceBlit(painter).Draw(device.topLeft(), m_cache);
        return;
    }
    drawLayout(painter);
}

void TextItem::drawLayout(QPainter *painter) const
{
    const Layout &l = layout();
    const QRectF box = YDownRect(m_rect);
    qreal y = box.top();
    const Qt::Alignment vertical = m_style.alignment & Qt::AlignVertical_Mask;
    // Text taller than the box spills evenly: height 70 in a box of 50 starts 10 above it.
    if (vertical & Qt::AlignVCenter)
        y += (box.height() - l.size.height()) / 2;
    else if (vertical & Qt::AlignBottom)
        y += box.height() - l.size.height();
    painter->setPen(m_style.color.toQColor());
    l.layout->draw(painter, {box.left(), y});
}

} // namespace relmap
