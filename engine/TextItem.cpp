#include "engine/TextItem.h"

#include "engine/PhraseBreaks.h"
#include "engine/UiFont.h"
#include "engine/YUpFlip.h"

#include "engine/DeviceBlit.h"
#include "engine/ItemCache.h"
#include "engine/NotedItems.h"
#include "engine/PaintCull.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <latch>
#include <limits>

namespace relmap {

namespace {

// Texts changed and not yet measured, in the order they changed. Items live on the GUI thread only.
NotedItems<TextItem> &changedTexts()
{
    static NotedItems<TextItem> texts;
    return texts;
}

} // namespace

TextItem::TextItem(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setTransform(YUpFlip());
}

TextItem::~TextItem()
{
    changedTexts().Forget(m_changedSlot);
    ItemCache::Forget(m_cacheSlot);
}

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
    m_cache = QPixmap();
    changedTexts().Note(this, m_changedSlot);
    ItemCache::Changed(this, m_cacheSlot);
    update();
}

void TextItem::MeasureChanged(QThreadPool &pool)
{
    std::vector<TextItem *> items = changedTexts().Take();
    std::erase_if(items, [](const TextItem *item) { return item->m_valid; });
    if (items.size() < kMeasuredInParallelFrom)
        return;
    // Each item is measured by one thread while this one waits for all: the items are not touched
    // otherwise meanwhile. The layouts made on the way hold the measuring thread's fonts and stay there.
    std::atomic<size_t> next = 0;
    const auto work = [&items, &next] {
        for (size_t i = next++; i < items.size(); i = next++) {
            TextItem *item = items[i];
            item->m_layout = item->measure();
            item->m_layout.layout.reset();
        }
    };
    const int helpers = std::min(pool.maxThreadCount(), int(items.size() / kMeasuredInParallelFrom));
    // Not the pool's waitForDone: it ends the threads, and their fonts with them.
    std::latch done(helpers);
    for (int i = 0; i < helpers; ++i)
        pool.start([&work, &done] {
            work();
            done.count_down();
        });
    work();
    done.wait();
    for (TextItem *item : items)
        item->m_valid = true;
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
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (!m_style.vertical)
        return m_style.wrap ? KeepPhrasesTogether(text) : text;
    QString stacked;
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
        line.setLineWidth(width > 0 ? width : std::numeric_limits<qreal>::max() / 4);
        line.setPosition({0, y});
        out.naturalWidth = std::max(out.naturalWidth, line.naturalTextWidth());
        y += line.height() * m_style.lineSpacing;
    }
    out.layout->endLayout();
    out.size = {out.naturalWidth, y};
    out.text = text;
    out.width = width;
    out.wrap = wrap;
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
    if (!m_valid) {
        m_layout = measure();
        m_valid = true;
    }
    return m_layout;
}

const TextItem::Layout &TextItem::drawnLayout() const
{
    const Layout &l = layout();
    if (!l.layout) {
        Layout made = build(l.fontSize, l.width, l.wrap, l.text);
        m_layout.layout = std::move(made.layout);
    }
    return m_layout;
}

TextItem::Layout TextItem::measure() const
{
    Layout out;
    const qreal width = m_rect.width();
    const bool wrap = m_style.wrap && !m_style.vertical;
    // Made once: the size search below lays the same text out several times.
    const QString shown = shownText();
    if (m_style.autoSize) {
        auto fits = [&](const Layout &l) {
            return l.size.height() <= m_rect.height() + 0.01 && (wrap || l.naturalWidth <= width + 0.01);
        };
        int lo = int(std::ceil(std::min(m_style.minSize, m_style.maxSize)));
        int hi = int(std::floor(std::max(m_style.minSize, m_style.maxSize)));
        lo = std::max(1, lo);
        hi = std::max(lo, hi);
        // The answer lies in [lo, hi]; atLo is the layout at lo once made. Lines and glyphs grow with
        // the size, so one layout's proportions tell about where the largest size that fits is: it
        // is tried with the size above it, and only when the guess misses is the rest halved.
        Layout atLo;
        auto tryAt = [&](int size) {
            Layout l = build(size, width, wrap, shown);
            if (fits(l)) {
                lo = size;
                atLo = std::move(l);
                return true;
            }
            hi = size - 1;
            return false;
        };
        const int first = std::clamp(int(std::lround(m_style.fontSize)), lo, hi);
        if (first > lo) {
            Layout probe = build(first, width, wrap, shown);
            qreal room = probe.size.height() > 0 ? (m_rect.height() + 0.01) / probe.size.height() : 1;
            if (!wrap && probe.naturalWidth > 0)
                room = std::min(room, (width + 0.01) / probe.naturalWidth);
            if (fits(probe)) {
                lo = first;
                atLo = std::move(probe);
            } else {
                hi = first - 1;
            }
            // Clamped before it becomes an int: a rect of any size (or none) gives some guess.
            const qreal scaled = std::floor(first * room);
            const int guess = std::isfinite(scaled) ? int(std::clamp(scaled, qreal(lo), qreal(hi))) : lo;
            if (guess > lo) {
                if (tryAt(guess)) {
                    if (lo < hi)
                        tryAt(lo + 1);
                } else if (hi > lo) {
                    tryAt(hi);
                }
            } else if (lo < hi) {
                tryAt(lo + 1);
            }
        }
        while (lo < hi)
            tryAt((lo + hi + 1) / 2);
        out = atLo.layout && atLo.fontSize == lo ? std::move(atLo) : build(lo, width, wrap, shown);
    } else if (m_style.fitWidth && !m_style.vertical) {
        out = fittedToWidth(width);
    } else {
        out = build(m_style.fontSize, width, wrap, shown);
    }
    return out;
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
    const Layout &l = drawnLayout();
    const QRectF box = YDownRect(m_rect);
    qreal y = box.top();
    const Qt::Alignment vertical = m_style.alignment & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignVCenter)
        y += (box.height() - l.size.height()) / 2;
    else if (vertical & Qt::AlignBottom)
        y += box.height() - l.size.height();
    painter->setPen(m_style.color.toQColor());
    l.layout->draw(painter, {box.left(), y});
}

} // namespace relmap
