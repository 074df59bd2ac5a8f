#include "list/ListLook.h"

#include "engine/GameObject.h"

namespace relmap {

GameObject *ListLook::Box(const QString &name, GameObject *parent, QSizeF size, QPointF anchor, QPointF pivot,
                          QPointF position, UiBox::Look look, std::function<void()> onClick)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    o->AddComponent<UiBox>(std::move(look), std::move(onClick));
    return o;
}

UiBox::Look ListLook::Label(int pixelSize, const QColor &color, bool bold, Qt::Alignment align)
{
    UiBox::Look look;
    look.pixelSize = pixelSize;
    look.textColor = color;
    look.bold = bold;
    look.align = align;
    return look;
}

} // namespace relmap
