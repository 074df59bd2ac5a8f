#pragma once

#include "engine/Component.h"
#include "engine/PointerHandler.h"

#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace relmap {

class GameObject;
class ScrollView;
class Text;
class TextInput;
class VectorShape;

// A choice among texts. It shows the chosen text with a chevron; a tap opens a list of the options
// above every layer ("DropdownList", a root object with "Blocker" and "Panel/List/Viewport/Content/
// ItemN" below it, so automation can tap an option by path); picking one sets the value and closes
// the list, a tap outside closes it. The value is the index of the chosen option; setting a different
// value calls the change handlers; SetValueWithoutNotify does not. A filterable dropdown's list has
// an input above the options ("Panel/Filter"): typing narrows the options shown to those that contain
// the text, in their order, and an option keeps its ItemN name and its index whatever is shown.
class Dropdown : public Component, public PointerHandler
{
public:
    static constexpr int kListSortingOrder = 30000;
    static constexpr int kMaxVisibleItems = 6;
    // A longer list makes only the rows in view and a few round them, as it scrolls.
    static constexpr int kAllRowsUpTo = 60;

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
    // Off by default. The texts are the filter's placeholder and what an empty result shows.
    void SetFilterable(bool on, const QString &placeholder = {}, const QString &noMatch = {});
    bool filterable() const { return m_filterable; }
    // Whether `option` contains `typed`, ignoring case, full- and half-width forms and hiragana
    // against katakana; an empty text is in every option.
    static bool Matches(const QString &option, const QString &typed);

    void Show();
    void Hide();
    bool isExpanded() const { return m_list != nullptr; }
    GameObject *list() const { return m_list; }
    // While the list is shown: its filter (filterable only) and the indices of the options it shows.
    TextInput *filterInput() const { return m_filter; }
    const std::vector<int> &shownOptions() const { return m_shown; }

    void Update() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData &) override;
    std::optional<QString> dumpText() const override { return captionText(); }
    std::optional<QJsonValue> dumpValue() const override { return QJsonValue(m_value); }

    // Called by the list when it goes away by other means (scene change).
    void listGone();

private:
    void set(int value, bool notify);
    void layout();
    bool usable() const;
    void narrow(const QString &typed);
    void clearRows();
    // Makes the rows of the shown options in view (all of them in a short list), drops the others.
    void fillRows();
    GameObject *makeRow(size_t row);

    QStringList m_options;
    int m_value = 0;
    bool m_interactable = true;
    qreal m_fontSize = 40;
    std::vector<std::function<void(int)>> m_handlers;
    GameObject *m_background, *m_label, *m_arrow;
    VectorShape *m_backgroundShape, *m_arrowShape;
    Text *m_caption;
    GameObject *m_list = nullptr;
    bool m_filterable = false;
    QString m_placeholder, m_noMatch;
    // The open list's parts that narrowing rebuilds.
    TextInput *m_filter = nullptr;
    ScrollView *m_scroll = nullptr;
    Text *m_noMatchText = nullptr;
    std::vector<int> m_shown;
    std::vector<QString> m_folded; // the options as Matches compares them, made on the first narrowing
    std::map<size_t, GameObject *> m_rows; // by place among the shown options
    qreal m_rowHeight = 0, m_padding = 0, m_itemFont = 0, m_filterHeight = 0;
    GameObject *m_panel = nullptr;
    bool m_opensDown = true; // a list that opened downwards shrinks its card to what matches
};

} // namespace relmap
