#include "editor/AdjustObjectByTextSize.h"

#include "engine/GameObject.h"
#include "engine/Text.h"

#include <algorithm>

namespace relmap {

QSizeF AdjustObjectByTextSize::BoxSize(QSizeF preferredText)
{
    return {std::max(preferredText.width() + 40.0, 100.0), preferredText.height() + 20.0};
}

void AdjustObjectByTextSize::LateUpdate()
{
    GameObject *first = gameObject()->child(0);
    Text *text = first ? first->GetComponent<Text>() : nullptr;
    if (!text)
        return;
    // The text gets the room it needs on one line per paragraph, so its height is that of its lines.
    const qreal width = text->preferredWidth();
    if (first->size().width() != width)
        first->SetSize({width, first->size().height()});
    const QSizeF preferred(width, text->preferredHeight());
    if (first->size() != preferred)
        first->SetSize(preferred);
    const QSizeF box = BoxSize(preferred);
    if (gameObject()->size() != box)
        gameObject()->SetSize(box);
}

} // namespace relmap
