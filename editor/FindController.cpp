#include "editor/FindController.h"

#include "editor/BackgroundController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "editor/lines/LineContext.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace relmap {

namespace {

const QString kMark = QStringLiteral("FindMark");
const Color kMarkColor = Color::fromQColor(QColor(0xf5, 0xa6, 0x23));

// The field's own keys: a text input keeps every key from the screen, so the steps are read here.
class FieldKeys : public QObject
{
public:
    explicit FieldKeys(FindController &find) : m_find(find) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool back = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_find.Step(back ? -1 : 1);
            return true;
        case Qt::Key_Down:
            m_find.Step(1);
            return true;
        case Qt::Key_Up:
            m_find.Step(-1);
            return true;
        case Qt::Key_Escape:
            m_find.Close();
            return true;
        default:
            return false;
        }
    }

private:
    FindController &m_find;
};

} // namespace

FindController::~FindController() = default;

void FindController::Start()
{
    bind();
    if (_bar)
        _bar->SetActive(false);
}

void FindController::bind()
{
    if (!_common)
        _common = GetComponent<Common>();
    if (_bar)
        return;
    _bar = GameObject::FindWithTag(EditorTags::FindBar);
    if (!_bar)
        return;
    if (GameObject *field = _bar->Find(QStringLiteral("FindField")))
        _field = field->GetComponent<TextInput>();
    _count = _bar->Find(QStringLiteral("FindCount"));
    if (_field) {
        _field->AddValueChangedListener([this](const QString &text) { search(text); });
        m_keys = std::make_unique<FieldKeys>(*this);
        _field->widget()->installEventFilter(m_keys.get());
    }
}

bool FindController::isOpen() const
{
    return _bar && _bar->activeSelf();
}

void FindController::Update()
{
    if (!isOpen() && Input::GetKeyDown(Qt::ControlModifier | Qt::Key_F))
        Open();
    else if (isOpen() && Input::GetKeyDown(Qt::Key_Escape))
        Close();
}

void FindController::Open()
{
    bind();
    if (!_bar || !_field || (_common && _common->IsOpenedDialog()))
        return;
    if (!isOpen()) {
        _bar->SetActive(true);
        if (_common)
            m_finder.Prepare(_common->edits().document());
        // What was found before is found again at once, from what the diagram holds now.
        search(_field->text());
    }
    _field->Focus();
    // Typing at once replaces what was found last, as in any find field.
    if (auto *line = qobject_cast<QLineEdit *>(_field->widget()))
        line->selectAll();
}

void FindController::Close()
{
    if (!isOpen())
        return;
    clearMarks();
    m_hits.clear();
    m_current = -1;
    _bar->SetActive(false);
    if (QWidget *widget = _field ? _field->widget() : nullptr)
        widget->clearFocus();
}

void FindController::search(const QString &query)
{
    if (!_common || !isOpen())
        return;
    m_hits = m_finder.Find(_common->edits().document(), query);
    m_current = m_hits.empty() ? -1 : 0;
    remark();
    showCurrent();
}

void FindController::Step(int by)
{
    // The arrows by the field leave the typing where it was.
    if (isOpen() && _field && !_field->isFocused())
        _field->Focus();
    if (m_hits.empty())
        return;
    const int n = int(m_hits.size());
    m_current = ((m_current + by) % n + n) % n;
    showCurrent();
}

GameObject *FindController::nodeOf(const FindHit &hit) const
{
    return _common ? _common->edits().nodeOf(hit.kind, hit.id) : nullptr;
}

GameObject *FindController::markedPart(const FindHit &hit) const
{
    GameObject *node = nodeOf(hit);
    auto *controller = node ? node->GetComponent<NodeController>() : nullptr;
    return controller ? controller->mainPart() : nullptr;
}

void FindController::clearMarks()
{
    for (const FindHit &hit : std::as_const(m_marked))
        if (GameObject *part = markedPart(hit))
            if (GameObject *mark = part->Find(kMark))
                mark->Destroy();
    m_marked.clear();
}

// Marks the matches and unmarks the rest. Typing on mostly narrows the matches: those still found
// keep their marks.
void FindController::remark()
{
    QHash<RowKey, FindHit> marked;
    for (const FindHit &hit : m_hits) {
        marked.insert(hit.key, hit);
        m_marked.remove(hit.key);
        GameObject *part = markedPart(hit);
        // A node made again (an undo) while the field was open has lost its mark.
        if (!part || part->Find(kMark))
            continue;
        GameObject *mark = GameObject::Create(kMark, part);
        mark->SetRect(part->size() + QSizeF(24, 24));
        mark->SetAnchor(QPointF(0.5, 0.5));
        auto *outline = mark->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
        outline->SetOutline(kMarkColor, 8);
        outline->SetRaycastTarget(false);
    }
    clearMarks();
    m_marked = std::move(marked);
}

void FindController::showCurrent()
{
    showCount();
    if (m_current < 0 || !_common)
        return;
    GameObject *node = nodeOf(m_hits[m_current]);
    if (!node)
        return;
    _common->ClearAllObjectsSelect();
    if (auto *controller = node->GetComponent<NodeController>())
        controller->isSelected = true;
    _common->BringToFront(node);
    GameObject *area = GameObject::FindWithTag(EditorTags::ObjectsArea);
    GameObject *bg = GameObject::FindWithTag(EditorTags::Background);
    auto *background = bg ? bg->GetComponent<BackgroundController>() : nullptr;
    if (!area || !background)
        return;
    const QRectF body = LineControler::LineContext::BodyBox(node, nullptr);
    if (!body.isNull())
        background->FitView(area->localToWorld().inverted().mapRect(body), true);
}

void FindController::showCount()
{
    auto *text = _count ? _count->GetComponent<Text>() : nullptr;
    if (!text)
        return;
    if (_field && _field->text().trimmed().isEmpty())
        text->SetText(QString());
    else if (m_hits.empty())
        text->SetText(Localization::Text(QStringLiteral("FindNoMatch")));
    else
        text->SetText(Localization::Text(QStringLiteral("FindCount")).arg(m_current + 1).arg(m_hits.size()));
}

} // namespace relmap
