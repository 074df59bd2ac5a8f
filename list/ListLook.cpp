/*
 * Builds the list screen's boxes from engine components and changes their text, fill and picture
 * afterwards. Place makes the bare object; Box adds a VectorShape, Text and Button as the look
 * asks, while Card hands the whole look to a UiBox. A one-line text is shown elided, with its full
 * wording kept in a FullText component on the same object. That component's presence is what marks
 * a text as one-line, so SetText, TextOf and Resized all depend on it.
 */
#include "list/ListLook.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/UiFont.h"
#include "engine/VectorShape.h"
#include "list/UiBox.h"

#include <QFontMetricsF>
#include <QImage>

namespace relmap {

namespace {
// The full text of an elided label, kept beside what it shows.
class FullText : public Component
{
public:
    QString text;
};

// Looks on the box itself first, then on a direct child named Text, where Box puts padded text.
// The parent check rejects a match deeper down, which would belong to another box.
Text *textOf(GameObject *box)
{
    if (!box)
        return nullptr;
    if (auto *t = box->GetComponent<Text>())
        return t;
    GameObject *child = box->Find(QStringLiteral("Text"));
    return child && child->parent() == box ? child->GetComponent<Text>() : nullptr;
}

QString elided(const Text &text, const QString &full, qreal width)
{
    const QFontMetricsF metrics(UiFont::Font(text.fontSize(), text.bold()));
    return metrics.elidedText(full, Qt::ElideRight, width);
}

void showText(Text &text, GameObject *holder, const QString &full, bool wrap)
{
    // The full text is stored before it is cut, so a later resize starts from the whole wording
    // and not from an elided copy.
    if (auto *kept = holder->GetComponent<FullText>())
        kept->text = full;
    text.SetText(wrap ? full : elided(text, full, holder->size().width()));
}

// A picture cut to the aspect of the box, so it fills it without stretching.
TexturePtr cutToAspect(const TexturePtr &picture, QSizeF box)
{
    if (!picture || box.isEmpty() || picture->width() <= 0 || picture->height() <= 0)
        return picture;
    // A 400 by 200 picture for a square box has want 1 and have 2, so the width is cut to 200 and,
    // centred, columns 100 to 299 remain. A picture that is too tall loses rows at the top and
    // bottom instead.
    const qreal want = box.width() / box.height();
    const qreal have = qreal(picture->width()) / picture->height();
    // Near enough the same shape: the texture is reused without copying its pixels.
    if (std::abs(want - have) < 0.01)
        return picture;
    const QImage &image = picture->image();
    QRect cut = image.rect();
    if (have > want)
        cut.setWidth(qRound(image.height() * want));
    else
        cut.setHeight(qRound(image.width() / want));
    cut.moveCenter(image.rect().center());
    return Texture2D::FromImage(image.copy(cut));
}
} // namespace

GameObject *ListLook::Place(const QString &name, GameObject *parent, QSizeF size, QPointF anchor,
                            QPointF pivot, QPointF position)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    return o;
}

GameObject *ListLook::Box(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                          QPointF position, BoxLook look, std::function<void()> onClick)
{
    GameObject *o = Place(name, parent, size, anchor, pivot, position);
    VectorShape *shape = nullptr;
    const bool hasOutline = look.outlineWidth > 0 && look.outline.alpha() > 0;
    // Every box but a bare label has a panel, so its fill can be set later.
    if (!look.label || look.fill.alpha() > 0 || hasOutline || look.shadow > 0 || onClick) {
        shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, Color::fromQColor(look.fill));
        shape->SetRoundness(look.radius);
        if (hasOutline)
            shape->SetOutline(Color::fromQColor(look.outline), look.outlineWidth);
        if (look.shadow > 0)
            shape->SetShadow(Color::fromQColor(QColor(20, 40, 70, 30)), {0, -look.shadow * 0.5}, look.shadow);
        shape->SetRaycastTarget(bool(onClick));
    }
    if (look.label || !look.text.isEmpty()) {
        GameObject *holder = o;
        // Padding narrows only the text: a box 300 wide with padding 20 gets a child 260 wide, and
        // elision uses that width.
        if (look.padding > 0) {
            holder = Place(QStringLiteral("Text"), o, {size.width() - 2 * look.padding, size.height()},
                           {0.5, 0.5}, {0.5, 0.5}, {0, 0});
        }
        auto *text = holder->AddComponent<Text>(QString(), look.pixelSize);
        text->SetColor(Color::fromQColor(look.textColor));
        text->SetBold(look.bold);
        text->SetAlignment(look.align);
        text->SetWrap(look.wrap);
        text->SetSortingOrder(1);
        // Must be added before showText, which stores the full text only where this component
        // exists.
        if (!look.wrap)
            holder->AddComponent<FullText>();
        showText(*text, holder, look.text, look.wrap);
    }
    if (onClick) {
        auto *button = o->AddComponent<Button>();
        // shape is set here, because a click action is one of the conditions that create the panel
        // above.
        button->SetTargetGraphic(shape);
        button->AddListener(std::move(onClick));
    }
    return o;
}

GameObject *ListLook::Card(const QString &name, GameObject *parent, QSizeF size, QPointF anchor,
                           QPointF pivot, QPointF position, BoxLook look, std::function<void()> onClick)
{
    GameObject *o = Place(name, parent, size, anchor, pivot, position);
    auto *box = o->AddComponent<UiBox>(std::move(look));
    if (onClick) {
        auto *button = o->AddComponent<Button>();
        // The card has no VectorShape to give the button as its target, so the UiBox follows the
        // button's pressed state itself.
        button->SetTargetGraphic(nullptr);
        button->AddListener(std::move(onClick));
        box->FollowPressed(button);
    }
    return o;
}

BoxLook ListLook::Label(int pixelSize, const QColor &color, bool bold, Qt::Alignment align)
{
    BoxLook look;
    look.pixelSize = pixelSize;
    look.textColor = color;
    look.bold = bold;
    look.align = align;
    look.label = true;
    return look;
}

void ListLook::SetText(GameObject *box, const QString &text)
{
    if (!box)
        return;
    // No FullText means the text was made to wrap, so it is shown whole.
    if (Text *t = textOf(box))
        showText(*t, t->gameObject(), text, t->gameObject()->GetComponent<FullText>() == nullptr);
}

QString ListLook::TextOf(GameObject *box)
{
    if (!box)
        return {};
    Text *t = textOf(box);
    if (!t)
        return {};
    if (auto *kept = t->gameObject()->GetComponent<FullText>())
        return kept->text;
    return t->text();
}

qreal ListLook::TextWidth(GameObject *box)
{
    if (!box)
        return 0;
    Text *t = textOf(box);
    return t ? QFontMetricsF(UiFont::Font(t->fontSize(), t->bold())).horizontalAdvance(TextOf(box)) : 0;
}

void ListLook::SetFill(GameObject *box, const QColor &fill)
{
    if (!box)
        return;
    if (auto *ui = box->GetComponent<UiBox>())
        ui->SetFill(fill);
    else if (auto *shape = box->GetComponent<VectorShape>())
        shape->SetColor(Color::fromQColor(fill));
}

void ListLook::SetPicture(GameObject *box, const TexturePtr &picture)
{
    if (!box)
        return;
    auto *shape = box->GetComponent<VectorShape>();
    if (!shape)
        return;
    // The texture is multiplied by the colour: white shows it as it is.
    shape->SetColor(picture ? Color::white() : Color::fromQColor(kPlaceholder));
    shape->SetFillTexture(cutToAspect(picture, box->size()));
}

void ListLook::Resized(GameObject *box)
{
    if (!box)
        return;
    // A one-line text is elided again from its full wording, so letters cut earlier can come back.
    if (auto *ui = box->GetComponent<UiBox>())
        ui->RefreshGeometry();
    else if (Text *t = textOf(box); t && t->gameObject()->GetComponent<FullText>())
        SetText(box, TextOf(box));
}

} // namespace relmap
