/*
 * Keeps a registry of the attached picture targets and finds the one that a drop or a paste
 * reaches. Attach registers a target and its destruction removes it, so the lookups walk over
 * existing components only. At compares a target's area with the topmost pointer hit; Uncovered
 * and ForPaste both build on it. The caller hands the picture to the found target's Take, which
 * runs the handler given to Attach. Highlight walks the same registry to move the outline from one
 * target to another.
 */
#include "dialogs/PictureDropTarget.h"

#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace relmap {

namespace {

// Kept in the order of attaching, so where several targets match, the lookups return the one
// attached first.
std::vector<PictureDropTarget *> &targets()
{
    static std::vector<PictureDropTarget *> live;
    return live;
}

bool isPictureName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

bool within(const GameObject *object, const GameObject *ancestor)
{
    for (const GameObject *o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

constexpr qreal kHighlightMargin = 10;

} // namespace

PictureDropTarget *PictureDropTarget::Attach(GameObject *object, Handler handler)
{
    auto *target = object->AddComponent<PictureDropTarget>();
    target->m_handler = std::move(handler);
    targets().push_back(target);
    return target;
}

PictureDropTarget::~PictureDropTarget()
{
    std::erase(targets(), this);
}

void PictureDropTarget::OnDestroy()
{
    // The destructor erases as well; whichever runs second finds nothing to remove.
    std::erase(targets(), this);
}

std::optional<PicturePicker::Source> PictureDropTarget::SourceOf(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        // Several files, a remote address or another file type do not end the search: a web
        // picture dragged with its address can still be taken by its bytes below.
        if (urls.size() == 1 && urls.first().isLocalFile() && isPictureName(urls.first().toLocalFile()))
            return PicturePicker::Source::File(urls.first().toLocalFile());
    }
    // What browsers and screenshot tools copy; other kinds would be decoded before any limit applies.
    for (const char *type : {"image/png", "image/jpeg", "image/jpg"})
        if (data->hasFormat(QString::fromLatin1(type))) {
            const QByteArray bytes = data->data(QString::fromLatin1(type));
            // Empty bytes must not become a source: with no path either, it would count as
            // asksUser and open the file dialog.
            if (!bytes.isEmpty())
                return PicturePicker::Source::Bytes(bytes);
        }
    return std::nullopt;
}

bool PictureDropTarget::usable() const
{
    // Targets of hidden dialogs stay registered, so each lookup has to check this.
    return !isDestroyed() && enabled() && !gameObject()->isDestroyed() && gameObject()->activeInHierarchy();
}

// With no hit at all nothing can cover the target. A hit on a label inside it or on the panel
// around it passes; a hit on a separate picker lying above fails.
bool PictureDropTarget::reachedThrough(GameObject *top) const
{
    // A hit on the target, on something in it, or on what holds it with nothing else in between.
    return !top || within(top, gameObject()) || within(gameObject(), top);
}

PictureDropTarget *PictureDropTarget::At(QPointF screen)
{
    Engine *engine = Engine::current();
    if (!engine)
        return nullptr;
    const auto hits = engine->pointer().RaycastAll(screen);
    GameObject *top = hits.empty() ? nullptr : hits.front();
    for (PictureDropTarget *t : targets())
        if (t->usable() && DrawOrder::ContainsScreenPoint(t->gameObject(), screen) && t->reachedThrough(top))
            return t;
    return nullptr;
}

PictureDropTarget *PictureDropTarget::Uncovered()
{
    Engine *engine = Engine::current();
    if (!engine)
        return nullptr;
    for (PictureDropTarget *t : targets()) {
        const auto rect = t->usable() ? t->gameObject()->screenRect() : std::nullopt;
        if (!rect)
            continue;
        // The rectangle has y down while At takes y up: on a screen 1080 high, a centre at y 300
        // becomes 780.
        const QPointF centre(rect->center().x(), engine->screenSize().height() - rect->center().y());
        // Only the centre is tested, so a target covered just at its edge still counts as
        // uncovered.
        if (At(centre) == t)
            return t;
    }
    return nullptr;
}

PictureDropTarget *PictureDropTarget::ForPaste(const QMimeData *data, QPointF pointer, bool textFocused)
{
    if (!SourceOf(data))
        return nullptr;
    if (PictureDropTarget *hovered = At(pointer))
        return hovered;
    // Focus alone does not block the paste: with picture data and no text on the clipboard, the
    // uncovered target still gets it.
    if (textFocused && data->hasText() && !data->text().isEmpty())
        return nullptr;
    return Uncovered();
}

void PictureDropTarget::Take(const PicturePicker::Source &source) const
{
    if (m_handler)
        m_handler(source);
}

void PictureDropTarget::Highlight(PictureDropTarget *target)
{
    for (PictureDropTarget *t : targets())
        if (t != target)
            t->setHighlighted(false);
    if (target)
        target->setHighlighted(true);
}

void PictureDropTarget::setHighlighted(bool on)
{
    // Made on the first highlight, then only switched on and off. The margin is added on both
    // sides, so a 100 x 60 target gets a 120 x 80 outline around the same centre.
    if (on && !m_highlight) {
        const QRectF r = gameObject()->rect();
        m_highlight = GameObject::Create(QStringLiteral("DropHighlight"), gameObject());
        m_highlight->SetRect(r.size() + QSizeF(2 * kHighlightMargin, 2 * kHighlightMargin));
        m_highlight->SetLocalPosition(r.center());
        auto *outline = m_highlight->AddComponent<VectorShape>(ShapeType::Rectangle, Color::clear());
        outline->SetOutline(UiTheme::accent(), 8);
        outline->SetRoundness(24);
        // The outline reaches past the target, and without this it could catch pointer hits meant
        // for its neighbours.
        outline->SetRaycastTarget(false);
    }
    if (m_highlight && !m_highlight->isDestroyed())
        m_highlight->SetActive(on);
}

bool PictureDropTarget::highlighted() const
{
    return m_highlight && m_highlight->activeSelf();
}

} // namespace relmap
