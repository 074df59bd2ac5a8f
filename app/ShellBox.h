#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <QColor>
#include <QString>

#include <functional>

namespace relmap {

class ShellBoxItem;

// A rounded box with an optional centred label and an optional click action: the few pieces the
// shell screens need for their header, title and buttons.
class ShellBox : public Component, public PointerHandler
{
public:
    struct Look
    {
        QColor fill = Qt::transparent;
        qreal radius = 0;
        QString text;
        int pixelSize = 44;
        QColor textColor = Qt::white;
        bool bold = false;
    };

    explicit ShellBox(Look look, std::function<void()> onClick = {});
    ~ShellBox() override;

    void SetText(const QString &text);
    const QString &text() const { return m_look.text; }

    std::optional<QString> dumpText() const override;
    bool IsRaycastTarget() const override { return bool(m_onClick); }
    void OnPointerClick(const PointerEventData &) override;

    const Look &look() const { return m_look; }

private:
    Look m_look;
    std::function<void()> m_onClick;
    ShellBoxItem *m_item = nullptr;
};

} // namespace relmap
