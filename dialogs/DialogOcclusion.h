#pragma once

#include "engine/Component.h"

#include <QSet>
#include <QTransform>

namespace relmap {

class GameObject;

// Qt paints every item under a changed area, covered or not: a list scrolling in a dialog over a
// diagram of 2,000 persons would repaint the hundreds of nodes under the dialog's card on every frame.
// While the dialog is up, the nodes and lines that lie wholly under its opaque card are not drawn;
// they are drawn again as soon as the canvas moves or the dialog goes. A node vouches for where its
// drawing lies through its culling bounds, which stay put while a dialog is up: nodes change only
// when a dialog closes.
class DialogOcclusion : public Component
{
public:
    // A new diagram draws its nodes one frame after it opens and its lines one frame later.
    static constexpr int kSettleFrames = 3;

    // card: the dialog's opaque card; its corners are rounded by cornerRadius (its own units).
    DialogOcclusion(GameObject *card, qreal cornerRadius);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int hiddenCount() const { return int(m_hidden.size()); }

private:
    void update();
    QSet<const GameObject *> covered() const;
    void apply(const QSet<const GameObject *> &hidden);
    QTransform placement() const;

    GameObject *m_card;
    qreal m_radius;
    bool m_ready = false;
    // Compared by address only: a node freed meanwhile is never touched.
    QSet<const GameObject *> m_hidden;
    QTransform m_placement;
};

} // namespace relmap
