#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <QColor>
#include <QString>

#include <functional>

namespace relmap {

class MenuButtonItem;

// A rounded button with a label over its object's rect. A disabled button is drawn faded and
// ignores taps (features that are not there yet stay visible but cannot be used).
class MenuButton : public Component, public PointerHandler
{
public:
    MenuButton(QString label, QColor fill, std::function<void()> onClick, int pixelSize = 36);
    ~MenuButton() override;

    const QString &label() const { return m_label; }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    QColor fill() const { return m_fill; }
    int pixelSize() const { return m_pixelSize; }

    bool IsRaycastTarget() const override { return true; }
    void OnPointerClick(const PointerEventData &) override;
    std::optional<QString> dumpText() const override { return m_label; }
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_interactable); }

private:
    MenuButtonItem *m_item = nullptr;
    QString m_label;
    QColor m_fill;
    std::function<void()> m_onClick;
    int m_pixelSize;
    bool m_interactable = true;
};

} // namespace relmap
