#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace relmap {

class GameObject;
class Text;
class VectorShape;

// A choice among texts. It shows the chosen text with a chevron; a tap opens a list of the options
// above every layer ("DropdownList", a root object with "Blocker" and "Panel/List/Viewport/Content/
// ItemN" below it, so automation can tap an option by path); picking one sets the value and closes
// the list, a tap outside closes it. The value is the index of the chosen option; setting a different
// value calls the change handlers; SetValueWithoutNotify does not.
class Dropdown : public Component, public PointerHandler
{
public:
    static constexpr int kListSortingOrder = 30000;
    static constexpr int kMaxVisibleItems = 6;

    explicit Dropdown(const QStringList &options = {});
    ~Dropdown() override;

    const QStringList &options() const { return m_options; }
    void SetOptions(const QStringList &options);
    void ClearOptions() { SetOptions({}); }
    int value() const { return m_value; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    QString captionText() const;
    void AddListener(std::function<void(int)> handler);
    void RemoveAllListeners();
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    void SetFontSize(qreal size);

    void Show();
    void Hide();
    bool isExpanded() const { return m_list != nullptr; }
    GameObject *list() const { return m_list; }

    void Update() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData &) override;
    std::optional<QString> dumpText() const override { return captionText(); }
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_value); }

    // Called by the list when it goes away by other means (scene change).
    void listGone() { m_list = nullptr; }

private:
    void set(int value, bool notify);
    void layout();
    bool usable() const;

    QStringList m_options;
    int m_value = 0;
    bool m_interactable = true;
    qreal m_fontSize = 40;
    std::vector<std::function<void(int)>> m_handlers;
    GameObject *m_background, *m_label, *m_arrow;
    VectorShape *m_backgroundShape, *m_arrowShape;
    Text *m_caption;
    GameObject *m_list = nullptr;
};

} // namespace relmap
