#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

#include <QString>

namespace relmap {

class NodeTextItem;

// A line of text centred in its object's rect, shrunk to fit the rect's width. The vertical effect
// stacks the characters upright along the rect's length, for labels turned by -90 degrees with
// their frame.
class NodeText : public Component
{
public:
    explicit NodeText(int pixelSize = 40, bool bold = false);
    ~NodeText() override;

    const QString &text() const { return m_text; }
    void SetText(const QString &text);
    Color color() const { return m_color; }
    void SetColor(Color color);
    bool vertical() const { return m_vertical; }
    void SetVertical(bool vertical);
    int pixelSize() const { return m_pixelSize; }
    bool bold() const { return m_bold; }

    void LateUpdate() override;
    std::optional<QString> dumpText() const override { return m_text; }

private:
    NodeTextItem *m_item = nullptr;
    QString m_text;
    Color m_color = Color::black();
    bool m_vertical = false;
    int m_pixelSize;
    bool m_bold;
};

} // namespace relmap
