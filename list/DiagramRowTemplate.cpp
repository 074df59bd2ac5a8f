/*
 * Builds the object tree of one list row and wires its clicks. The root carries the controller,
 * the card with picture and texts hangs below it, and the row's menu buttons are siblings of the
 * card, outside its click area's subtree. Only layout, fixed captions and handlers are set here;
 * the controller fills in what belongs to a diagram each time the row is reused.
 */
#include "list/DiagramRowTemplate.h"

#include "engine/GameObject.h"
#include "list/DiagramListViewItemController.h"
#include "list/ListLook.h"
#include "platform/Localization.h"

namespace relmap {

using namespace ListLook;

namespace {
// The card is 216 high and centred in a 240 high row, which leaves 12 units free above and below
// it.
constexpr QSizeF kRowSize{1030, 240};
constexpr qreal kCardHeight = 216;
const QPointF kLeftMiddle{0, 0.5};
const QPointF kRightMiddle{1, 0.5};

// The radius of 32 is half of a 64 high button, so its ends are fully round; on a 72 high one 8
// units stay straight.
BoxLook pill(const QColor &fill, int pixelSize, const QString &text)
{
    BoxLook look = Label(pixelSize, Qt::white, true);
    look.fill = fill;
    look.radius = 32;
    look.text = text;
    look.shadow = 3;
    return look;
}
} // namespace

GameObject *MakeDiagramRow(GameObject *parent)
{
    GameObject *row = GameObject::Create(QStringLiteral("ListViewItem"), parent);
    row->SetTag(QStringLiteral("ListViewItem"));
    row->SetRect(kRowSize, {0.5, 1.0});
    row->SetAnchor(QPointF(0.5, 1.0));
    // The click handlers below capture this raw pointer, so the controller has to exist before
    // them and live as long as the row's buttons.
    auto *item = row->AddComponent<DiagramListViewItemController>();

    BoxLook card;
    card.fill = kCard;
    card.radius = 28;
    card.shadow = 8;
    GameObject *button = Card(QStringLiteral("Button"), row, {kRowSize.width(), kCardHeight}, {0.5, 0.5},
                              {0.5, 0.5}, {0, 0}, card, [item] { item->Item_OnClick(); });

    BoxLook image;
    image.fill = kPlaceholder;
    image.radius = 20;
    Box(QStringLiteral("Image"), button, {176, 176}, kLeftMiddle, kLeftMiddle, {22, 0}, image);

    BoxLook badge;
    badge.radius = 20;
    GameObject *category =
        Box(QStringLiteral("Category"), button, {210, 40}, kLeftMiddle, kLeftMiddle, {240, 70}, badge);
    Box(QStringLiteral("Text"), category, {210, 40}, {0.5, 0.5}, {0.5, 0.5}, {0, 0},
        Label(24, Qt::white, true));

    // The text column starts at 240, 42 units right of the picture (22 + 176 = 198). Centres at
    // 70, 15, -38 and -78 with heights 40, 60, 40 and 36 leave gaps of only 5, 3 and 2, so a
    // taller box would overlap its neighbour.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Box(QStringLiteral("Name"), button, {600, 60}, kLeftMiddle, kLeftMiddle,
        DiagramListViewItemController::kNamePosition, Label(42, kInk, true, left));
    Box(QStringLiteral("Detail"), button, {600, 40}, kLeftMiddle, kLeftMiddle, {240, -38},
        Label(29, kSubInk, false, left));
    GameObject *link = Box(QStringLiteral("Link"), button, {600, 36}, kLeftMiddle, kLeftMiddle, {240, -78},
                           {}, [item] { item->Link_OnClick(); });
    Box(QStringLiteral("Url"), link, {600, 36}, {0.5, 0.5}, {0.5, 0.5}, {0, 0},
        Label(26, kAccent, false, left));

    BoxLook next = Label(54, kAccent, true);
    next.fill = QColor(0xee, 0xf3, 0xf8);
    next.radius = 36;
    next.text = QStringLiteral("›");
    Box(QStringLiteral("Next"), button, {72, 72}, kRightMiddle, kRightMiddle, {-28, 0}, next);

    Box(QStringLiteral("MenuDelete"), row, {170, 64}, kRightMiddle, kRightMiddle, {-30, -42},
        pill(kDanger, 28, Localization::Text(QStringLiteral("ItemDelete"))),
        [item] { item->Delete_OnClick(); });
    Box(QStringLiteral("MenuCopy"), row, {170, 64}, kRightMiddle, kRightMiddle, {-30, 42},
        pill(kAccent, 28, Localization::Text(QStringLiteral("ItemCopy"))), [item] { item->Copy_OnClick(); });
    const QString download = Localization::Text(QStringLiteral("ItemDownload"));
    // Both download buttons take the same place, so showing both would put one over the other.
    Box(QStringLiteral("MenuUserDownload"), row, {210, 72}, kRightMiddle, kRightMiddle, {-30, 0},
        pill(kDownload, 28, download), [item] { item->UserDownload_OnClick(); });
    Box(QStringLiteral("MenuGlobalDownload"), row, {210, 72}, kRightMiddle, kRightMiddle, {-30, 0},
        pill(kDownload, 28, download), [item] { item->GlobalDownload_OnClick(); });
    return row;
}

} // namespace relmap
