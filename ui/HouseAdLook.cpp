/*
 * Builds house ads out of engine objects on one layer of their own and removes them again.
 * Positions count from the middle of the parent with y upwards, in layer units; screen areas are
 * in pixels from the top left. A Watch component on the layer drives the rest: on each update it
 * deactivates banners that cover a reachable control and reactivates the others, and when the
 * layer is destroyed it makes the look drop its pointers, so that the next Show call builds a new
 * layer. Banners are keyed by the caller's pointer, and at most one interstitial is kept.
 */
#include "ui/HouseAdLook.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "engine/UiTheme.h"
#include "engine/VectorShape.h"
#include "platform/Localization.h"

namespace relmap {

// Tells the look when a screen change has destroyed its layer.
class HouseAdLook::Watch : public Component
{
public:
    explicit Watch(HouseAdLook *look) : m_look(look) {}
    void Update() override
    {
        if (m_look)
            m_look->keepControlsClear();
    }
    void OnDestroy() override
    {
        if (m_look)
            m_look->forget();
    }
    HouseAdLook *m_look;
};

namespace {

GameObject *child(const QString &name, GameObject *parent, QSizeF size, QPointF position = {},
                  std::optional<QPointF> anchor = std::nullopt, QPointF pivot = {0.5, 0.5})
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size, pivot);
    o->SetAnchor(anchor);
    o->SetLocalPosition(position);
    return o;
}

// The text wraps and may shrink to 60% of fontSize to fit its box, so a long translation at size
// 40 can go down to 24.
Text *label(GameObject *parent, const QString &name, const QString &text, qreal fontSize, QSizeF size,
            QPointF position, Color color, bool bold, Qt::Alignment alignment)
{
    GameObject *o = child(name, parent, size, position);
    auto *t = o->AddComponent<Text>(text, fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(alignment);
    t->SetWrap(true);
    t->SetAutoSize(true, fontSize * 0.6, fontSize);
    return t;
}

// The widths 150 and 70 are repeated where ShowBanner and ShowInterstitial place the badge by its
// half width; change them together.
void badge(GameObject *parent, bool testMode, QPointF position)
{
    const qreal w = testMode ? 150 : 70;
    GameObject *o = child(QStringLiteral("AdBadge"), parent, {w, 44}, position);
    o->AddComponent<VectorShape>(ShapeType::Rectangle, Color{0.996f, 0.78f, 0.25f})->SetRoundness(12);
    label(o, QStringLiteral("Text"),
          Localization::Text(testMode ? QStringLiteral("AdBadgeTest") : QStringLiteral("AdBadge")), 28,
          {w, 44}, {}, UiTheme::text(), true, Qt::AlignCenter);
}

GameObject *pillButton(GameObject *parent, const QString &name, const QString &caption, QSizeF size,
                       QPointF position, Color fill, Color textColor, std::function<void()> onClick)
{
    GameObject *o = child(name, parent, size, position);
    auto *shape = o->AddComponent<VectorShape>(ShapeType::Rectangle, fill);
    shape->SetRoundness(size.height() / 2);
    auto *button = o->AddComponent<Button>();
    button->SetTargetGraphic(shape);
    button->AddListener(std::move(onClick));
    label(o, QStringLiteral("Text"), caption, std::min<qreal>(44, size.height() * 0.36), size, {}, textColor,
          true, Qt::AlignCenter);
    return o;
}

bool isControl(const GameObject *o)
{
    // A Button decides alone: a disabled or non-interactable one makes the object no control, even
    // if it also has one of the components below.
    if (const auto *button = o->GetComponent<Button>())
        return button->enabled() && button->interactable();
    return o->GetComponent<TextInput>() || o->GetComponent<Toggle>() || o->GetComponent<Slider>() ||
           o->GetComponent<Dropdown>();
}

bool within(const GameObject *o, const GameObject *ancestor)
{
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

// Whether a tap at the middle of the covered part would reach the control were the ads not there: a
// control under a dialog's guard takes no taps and is not covered by anything that matters.
bool reachable(const GameObject *control, const QRectF &covered)
{
    Engine *engine = Engine::current();
    const QPointF middle = covered.center();
    // Areas count y from the top, the pointer from the bottom: on a screen 1920 high, a middle at
    // y 100 is cast at 1820. The first hit outside the ad layer decides; without one the control
    // is not reachable.
    for (const GameObject *hit :
         engine->pointer().RaycastAll({middle.x(), engine->screenSize().height() - middle.y()})) {
        const GameObject *root = hit;
        while (root->parent())
            root = root->parent();
        // Must match the name ensureLayer gives the layer. Otherwise a hit on the banner itself
        // would decide, and the control under it would pass for unreachable.
        if (root->name() == QLatin1String("HouseAds"))
            continue;
        // A hit on a part of the control, such as its caption, counts, and so does one on an
        // object that contains the control.
        return within(hit, control) || within(control, hit);
    }
    return false;
}

// Whether an active control below o shows inside area, seen through the scroll viewports above it.
bool controlShowsIn(const GameObject *o, const QRectF &area, QRectF clip)
{
    if (!o->activeSelf())
        return false;
    // clip is passed by value, so narrowing it to a viewport affects only this object and its
    // descendants. A row scrolled out of view ends up with no overlap.
    if (const auto *scroll = o->GetComponent<ScrollView>())
        if (const GameObject *viewport = scroll->viewport())
            if (const auto shown = viewport->screenRect())
                clip &= *shown;
    if (isControl(o))
        if (const auto shown = o->screenRect()) {
            const QRectF covered = *shown & clip & area;
            // Overlaps of a pixel or less are ignored, so a control that merely touches the
            // banner's edge does not hide it. The raycast comes last, after the cheaper tests.
            if (covered.width() > 1 && covered.height() > 1 && reachable(o, covered))
                return true;
        }
    for (const GameObject *child : o->children())
        if (controlShowsIn(child, area, clip))
            return true;
    return false;
}

} // namespace

bool HouseAdLook::CoversAControl(const QRectF &area)
{
    Engine *engine = Engine::current();
    if (!engine)
        return false;
    const QRectF screen(QPointF(0, 0), QSizeF(engine->screenSize()));
    for (const GameObject *root : engine->roots()) {
        // The screens' own content layers (the list, the diagram) scroll out from under a banner; the
        // header, menus, dialogs and message boxes above them do not.
        const auto *canvas = root->GetComponent<Canvas>();
        // Orders 10 to 999 are examined. The ad layer's own 1000 is outside, so the buttons of the
        // ads are not taken for covered controls.
        if (!canvas || !canvas->enabled() || canvas->sortingOrder() < kFirstCoveredOrder ||
            canvas->sortingOrder() >= kSortingOrder)
            continue;
        if (const auto *group = root->GetComponent<CanvasGroup>();
            group && (group->alpha() <= 0 || !group->blocksRaycasts()))
            continue;
        if (controlShowsIn(root, area, screen))
            return true;
    }
    return false;
}

void HouseAdLook::keepControlsClear()
{
    // Inactive banners are tested as well, which is how one that stepped aside can come back. The
    // Watch sits on the layer and not on the banner, so deactivating a banner does not stop the
    // checks.
    for (const auto &[key, banner] : m_banners) {
        const auto area = banner->screenRect();
        if (area)
            banner->SetActive(!CoversAControl(*area));
    }
}

HouseAdLook::HouseAdLook() = default;

HouseAdLook::~HouseAdLook()
{
    if (m_layer) {
        // Cut the link first: destroying the layer leads to Watch::OnDestroy, which would
        // otherwise call forget on a look that is itself being destroyed.
        if (auto *watch = m_layer->GetComponent<Watch>())
            watch->m_look = nullptr;
        m_layer->Destroy();
    }
}

void HouseAdLook::forget()
{
    // Only pointers are dropped: the banners and the interstitial are children of the layer and go
    // with it. The emptied map makes IsBannerShown false, which tells owners to draw again.
    m_layer = nullptr;
    m_interstitial = nullptr;
    m_banners.clear();
}

GameObject *HouseAdLook::ensureLayer()
{
    if (m_layer || !Engine::current())
        return m_layer;
    m_layer = GameObject::Create(QStringLiteral("HouseAds"));
    m_layer->AddComponent<Canvas>(kSortingOrder);
    m_layer->AddComponent<Watch>(this);
    return m_layer;
}

void HouseAdLook::ShowBanner(const void *banner, const HouseAd &ad, AdSize size, AdPosition position,
                             bool testMode, std::function<void()> onAction)
{
    // A second call with the same key replaces the drawing. If there is no layer the key is not
    // entered, so IsBannerShown stays false.
    HideBanner(banner);
    GameObject *layer = ensureLayer();
    if (!layer)
        return;
    // On a layer 1080 wide a unit is 3, so the 320 by 50 banner becomes 960 by 150. Its centre is
    // set half its height inside the edge, 75 here, so that all of it is on screen.
    const double unit = UnitScale(layer->size().width());
    const QSizeF rect(size.width * unit, size.height * unit);
    const bool top = position == AdPosition::Top;
    // Centred on its own origin so the parts below can be placed from the middle.
    GameObject *o = child(QStringLiteral("Banner"), layer, rect,
                          {0, top ? -rect.height() / 2 : rect.height() / 2}, QPointF(0.5, top ? 1.0 : 0.0));
    auto *card = o->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    card->SetRoundness(std::min<qreal>(28, rect.height() / 4));
    card->SetOutline(UiTheme::border(), 3);
    card->SetShadow({0.0f, 0.0f, 0.0f, 0.18f}, {0, -6}, 18);
    auto *button = o->AddComponent<Button>();
    button->SetTargetGraphic(card);
    button->AddListener(std::move(onAction));

    // Icon, title and line of text on the left, the call to action on the right.
    const qreal h = rect.height();
    const qreal pad = std::min<qreal>(24, h * 0.16);
    // A tall banner leads with a mark and carries its badge in the corner; a slim one leads with the badge.
    const bool tall = h > 200;
    const qreal badgeW = testMode ? 150 : 70;
    const qreal icon = tall ? std::min<qreal>(h - 2 * pad, 170) : badgeW;
    if (tall) {
        GameObject *mark =
            child(QStringLiteral("Icon"), o, {icon, icon}, {-rect.width() / 2 + pad + icon / 2, 0});
        mark->AddComponent<VectorShape>(ShapeType::Star, UiTheme::accent());
        badge(o, testMode, {-rect.width() / 2 + badgeW / 2 + 20, h / 2 - 22 - 12});
    } else {
        badge(o, testMode, {-rect.width() / 2 + pad + badgeW / 2, 0});
    }
    // For the 960 by 150 banner outside test mode, pad is 24 and icon 70, so the text starts at
    // -480 + 48 + 70 = -362. The action takes 259.2, which leaves 480 - 259.2 - 48 + 362 = 534.8
    // for the text.
    const qreal actionW = rect.width() * 0.27;
    const qreal textX0 = -rect.width() / 2 + 2 * pad + icon;
    const qreal textW = rect.width() / 2 - actionW - 2 * pad - textX0;
    const qreal titleH = std::min<qreal>(h * 0.42, 90);
    label(o, QStringLiteral("Title"), Localization::Text(ad.title), std::min<qreal>(40, titleH * 0.8),
          {textW, titleH}, {textX0 + textW / 2, tall ? titleH / 2 + 4 : h * 0.2}, UiTheme::text(), true,
          Qt::AlignLeft | Qt::AlignVCenter);
    const qreal bodyH = tall ? std::min<qreal>(h * 0.4, 130) : h * 0.45;
    label(o, QStringLiteral("Body"), Localization::Text(ad.body), std::min<qreal>(32, h * 0.22),
          {textW, bodyH}, {textX0 + textW / 2, tall ? -bodyH / 2 - 4 : -h * 0.2}, UiTheme::textSoft(), false,
          Qt::AlignLeft | Qt::AlignTop);
    GameObject *cta = child(QStringLiteral("Action"), o, {actionW, std::min<qreal>(h * 0.6, 110)},
                            {rect.width() / 2 - pad - actionW / 2, 0});
    cta->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::accent())
        ->SetRoundness(cta->size().height() / 2);
    label(cta, QStringLiteral("Text"), Localization::Text(ad.actionCaption),
          std::min<qreal>(34, cta->size().height() * 0.4), cta->size(), {}, Color::white(), true,
          Qt::AlignCenter);
    m_banners[banner] = o;
}

void HouseAdLook::HideBanner(const void *banner)
{
    const auto it = m_banners.find(banner);
    if (it == m_banners.end())
        return;
    it->second->Destroy();
    m_banners.erase(it);
}

void HouseAdLook::closeInterstitial()
{
    if (m_interstitial)
        m_interstitial->Destroy();
    m_interstitial = nullptr;
}

void HouseAdLook::ShowInterstitial(const HouseAd &ad, bool testMode, std::function<void()> onAction,
                                   std::function<void()> onClose)
{
    // An interstitial that is still open is removed without a call to its onClose.
    closeInterstitial();
    GameObject *layer = ensureLayer();
    if (!layer)
        return;
    const QSizeF screen = layer->size();
    GameObject *o = child(QStringLiteral("Interstitial"), layer, screen);
    o->AddComponent<Image>(TexturePtr(), Color{0.06f, 0.08f, 0.14f, 0.78f});
    m_interstitial = o;

    // The card leaves at least 40 units free on each side: it is 920 wide on a layer of 1080 and
    // 820 on one of 900.
    const QSizeF cardSize(std::min<qreal>(920, screen.width() - 80), 1040);
    GameObject *card = child(QStringLiteral("Card"), o, cardSize);
    auto *shape = card->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::surface());
    shape->SetRoundness(48);
    shape->SetShadow({0.0f, 0.0f, 0.0f, 0.35f}, {0, -14}, 40);

    // The hero: a soft panel with a large mark.
    const qreal heroH = 440;
    GameObject *hero = child(QStringLiteral("Hero"), card, {cardSize.width() - 64, heroH},
                             {0, cardSize.height() / 2 - 32 - heroH / 2});
    hero->AddComponent<VectorShape>(ShapeType::Rectangle, UiTheme::accentSoft())->SetRoundness(36);
    GameObject *mark = child(QStringLiteral("Icon"), hero, {240, 240});
    const bool rate = !ad.url.isEmpty();
    mark->AddComponent<VectorShape>(rate ? ShapeType::Star : ShapeType::Ellipse, UiTheme::accent());
    if (!rate)
        label(mark, QStringLiteral("Text"), QStringLiteral("i"), 150, {240, 240}, {}, Color::white(), true,
              Qt::AlignCenter);
    badge(hero, testMode, {-hero->size().width() / 2 + (testMode ? 75 : 35) + 24, heroH / 2 - 22 - 24});

    const qreal innerW = cardSize.width() - 128;
    // Heights from the card's middle, with its top edge at 520: hero 488 to 48, title 8 to -92,
    // body -152 to -312, action button -316 to -456. Only 4 units separate body and button, so
    // making one part taller means moving the others.
    const qreal titleY = cardSize.height() / 2 - 32 - heroH - 90;
    label(card, QStringLiteral("Title"), Localization::Text(ad.title), 64, {innerW, 100}, {0, titleY},
          UiTheme::text(), true, Qt::AlignCenter);
    label(card, QStringLiteral("Body"), Localization::Text(ad.body), 44, {innerW, 160}, {0, titleY - 190},
          UiTheme::textSoft(), false, Qt::AlignHCenter | Qt::AlignTop);

    // The card goes and m_interstitial is cleared before onClose runs, so an onClose that shows
    // the next interstitial does not have it removed again.
    auto close = [this, onClose] {
        closeInterstitial();
        if (onClose)
            onClose();
    };
    pillButton(card, QStringLiteral("Action"), Localization::Text(ad.actionCaption), {innerW, 140},
               {0, -cardSize.height() / 2 + 64 + 70}, UiTheme::accent(), Color::white(), [onAction, close] {
                   if (onAction)
                       onAction();
                   close();
               });
    GameObject *x = pillButton(card, QStringLiteral("Close"), QStringLiteral("×"), {96, 96},
                               {cardSize.width() / 2 - 24 - 48, cardSize.height() / 2 - 24 - 48},
                               {1.0f, 1.0f, 1.0f, 0.92f}, UiTheme::text(), close);
    // The cross overlaps the hero's upper right corner, hence its place as the last sibling.
    x->SetAsLastSibling();
}

} // namespace relmap
