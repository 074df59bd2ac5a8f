#pragma once

#include "core/Color.h"

#include <QGraphicsItem>
#include <QPixmap>
#include <QTextLayout>

#include <memory>

class QThreadPool;

namespace relmap {

struct TextStyle
{
    qreal fontSize = 40;
    bool bold = false;
    Color color = Color::black();
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = true;
    // Auto-size: the largest whole size from minSize to maxSize at which the text fits the rect.
    bool autoSize = false;
    qreal minSize = 10;
    qreal maxSize = 72;
    qreal lineSpacing = 1.0; // multiple of the font's line height
    bool vertical = false;   // one character a line, top to bottom
    // Fit to width (without auto-size): one line shrunk to the rect's width, down to fitMinSize,
    // and past that cut with an ellipsis.
    bool fitWidth = false;
    qreal fitMinSize = 10;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

// Draws a text laid out in a rect given in y-up local units. The layout is made once per change of
// text, style or rect and reused for every paint; text too small to read on screen is skipped.
class TextItem : public QGraphicsItem
{
public:
    enum { Type = UserType + 21 };
    // Below this many device pixels a text is not drawn at all.
    static constexpr qreal kMinReadablePixels = 3.0;
    // Texts shown up to this many device pixels keep their glyphs as a pixmap.
    static constexpr qint64 kMaxCachedPixels = 256 * 64;

    // At most this much of a text is laid out and drawn, the rest shown as an ellipsis: far more
    // than any label or help page needs, little enough to lay out at once.
    static constexpr qsizetype kMaxShownCharacters = 10000;
    static constexpr qsizetype kMaxShownLines = 200;
    static QString Shortened(const QString &text);

    explicit TextItem(QGraphicsItem *parent = nullptr);
    ~TextItem() override;
    int type() const override { return Type; }

    void SetRect(const QRectF &rect);
    void SetText(const QString &text);
    void SetStyle(const TextStyle &style);
    // Keeps the glyphs, however large, in Qt's device-coordinate item cache.
    void SetCachedWhole(bool on);
    const QString &text() const { return m_text; }
    const TextStyle &style() const { return m_style; }

    // The font size in use (after auto-size) and the laid-out text's size in local units.
    qreal usedFontSize() const;
    QSizeF layoutSize() const;
    // The size the text needs: its natural width, and its height when wrapped at `width` (0: no wrap).
    QSizeF PreferredSize(qreal width = 0) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

    // Measures the texts changed since the last call, on the pool's threads when there are many. Qt
    // asks every changed item for its bounds, which need the text laid out: a diagram opening sets
    // thousands of labels in one frame, of which a screenful is drawn. The measures are those this
    // thread would take; a text is laid out for drawing here, when it is first drawn.
    static void MeasureChanged(QThreadPool &pool);
    // Changed texts fewer than this are measured here, when asked for.
    static constexpr size_t kMeasuredInParallelFrom = 64;

private:
    struct Layout
    {
        std::unique_ptr<QTextLayout> layout; // none until drawn, when measured on another thread
        QSizeF size;
        qreal naturalWidth = 0;
        qreal fontSize = 0;
        // What the layout is made from.
        QString text;
        qreal width = 0;
        bool wrap = false;
    };
    Layout build(qreal fontSize, qreal width, bool wrap) const;
    Layout build(qreal fontSize, qreal width, bool wrap, const QString &text) const;
    Layout fittedToWidth(qreal width) const;
    QString shownText() const;
    void invalidate();
    Layout measure() const;
    // The measures; the layout for drawing only from drawnLayout.
    const Layout &layout() const;
    const Layout &drawnLayout() const;
    void drawLayout(QPainter *painter) const;

    QRectF m_rect; // y-up
    QString m_text;
    TextStyle m_style;
    mutable Layout m_layout;
    mutable bool m_valid = false;
    // Where the item waits among the changed texts to measure; -1 when it does not.
    qsizetype m_changedSlot = -1;
    qsizetype m_cacheSlot = -1; // see ItemCache
    QPixmap m_cache; // the glyphs at the size last shown
    QSize m_cacheSize;
    QPointF m_cacheScale;
};

} // namespace relmap
