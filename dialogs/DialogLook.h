#pragma once

#include "core/Color.h"
#include "engine/GameObject.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

namespace relmap {

class Button;
class Text;

// The common look of the editor's dialogs: a layer above the editor with a dimmed guard that takes
// every touch the dialog does not, a white rounded card, captions and buttons.
namespace DialogLook {

// Dialogs draw above the editor (10) and below its message box (100); pickers above the node dialogs.
constexpr int kDialogOrder = 50;
constexpr int kPickerOrder = 60;
constexpr qreal kCardRadius = 40;

enum class ButtonKind { Accent, Soft };

// The localised texts of keys.
QString Localized(const char *key);
QStringList Localized(std::initializer_list<const char *> keys);

// A root layer named and tagged `tag` with its guard.
GameObject *Layer(const QString &tag, int sortingOrder);
// A card of that size below the layer, centred at position (canvas units from the screen centre).
GameObject *Card(const QString &name, GameObject *layer, QSizeF size, QPointF position);
// An object with a rect at position (from the parent's centre, y up).
GameObject *Place(const QString &name, GameObject *parent, QSizeF size, QPointF position);
Text *Label(const QString &name, GameObject *parent, const QString &text, QSizeF size, QPointF position,
            qreal fontSize, Color color, bool bold = false, Qt::Alignment alignment = Qt::AlignCenter);
// A rounded button with a caption ("<name>/Text").
Button *TextButton(const QString &name, GameObject *parent, const QString &caption, QSizeF size,
                   QPointF position, ButtonKind kind, std::function<void()> onClick);
// The busy indicator: a pill with the localised "Loading" text, shown while work is under way.
GameObject *BusyPill(GameObject *parent, QPointF position);

// Every object below o (o too) with that tag, depth first.
void CollectTagged(GameObject *o, const QString &tag, std::vector<GameObject *> &out);

// The component T of the object at path below root, or none.
template <typename T> T *ComponentAt(const GameObject *root, const char *path)
{
    GameObject *o = root ? root->Find(QString::fromLatin1(path)) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

} // namespace DialogLook

} // namespace relmap
