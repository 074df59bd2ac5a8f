#pragma once

#include <QGraphicsObject>

namespace relmap {

// Paints nothing; clips its children to a rect (a scroll view's viewport). A QObject, so its owner
// notices through a QPointer when the viewport's node takes it along.
class ClipItem : public QGraphicsObject
{
public:
    enum { Type = UserType + 24 };

    explicit ClipItem(QGraphicsItem *parent = nullptr);
    int type() const override { return Type; }

    void SetRect(const QRectF &rect);
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

private:
    QRectF m_rect;
};

} // namespace relmap
