#include "ui/MsgBox.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

#include <QDebug>

#include <algorithm>

namespace relmap {

namespace {

// Every box alive: a walk over the scene to find the one box costs tens of milliseconds once a
// diagram holds tens of thousands of objects.
std::vector<MsgBox *> &LiveBoxes()
{
    static std::vector<MsgBox *> boxes;
    return boxes;
}

// Whether the object is in its scene: neither it nor a parent is being destroyed.
bool InScene(const GameObject *o)
{
    for (; o; o = o->parent())
        if (o->isDestroyed())
            return false;
    return true;
}

} // namespace

MsgBox::MsgBox()
{
    LiveBoxes().push_back(this);
}

MsgBox::~MsgBox()
{
    std::erase(LiveBoxes(), this);
}

MsgBox *MsgBox::Find()
{
    Engine *engine = Engine::current();
    if (!engine)
        return nullptr;
    std::vector<MsgBox *> boxes;
    for (MsgBox *box : LiveBoxes())
        if (box->gameObject() && &box->engine() == engine && InScene(box->gameObject()))
            boxes.push_back(box);
    if (boxes.size() > 1) {
        qCritical().noquote() << "MsgBox must be only one.";
        return nullptr;
    }
    if (boxes.empty()) {
        qCritical().noquote() << "The screen has no MsgBox.";
        return nullptr;
    }
    return boxes.front();
}

MsgBox *MsgBox::Show()
{
    MsgBox *box = Find();
    if (!box)
        return nullptr;
    box->Init();
    box->setShown(true);
    // A screen may put up a message in its first frame, before the box has started.
    box->m_shownBeforeStart = !box->hasStarted();
    return box;
}

MsgBox *MsgBox::Hide(bool animated)
{
    MsgBox *box = Find();
    if (!box)
        return nullptr;
    box->Init();
    box->setShown(false);
    // Without animation the guard colour and panel scale are reset at once; otherwise they are
    // left as they are.
    if (!animated) {
        box->setGuardColor(Color::clear());
        if (box->Box)
            box->Box->SetLocalScale({1.0, 1.0});
    }
    return box;
}

void MsgBox::Init()
{
    // Outdates the buttons of the old message: their callbacks compare this number with the one
    // they were made under.
    ++m_generation;
    for (GameObject *o : ContentList)
        o->Destroy();
    for (GameObject *o : ButtonList)
        o->Destroy();
    ContentList.clear();
    ButtonList.clear();
    m_pictures.clear();
}

MsgBox &MsgBox::Message(const QString &text, Color color)
{
    if (MessagePrototype && ContentGroup)
        if (GameObject *line = MessagePrototype(ContentGroup, text, color)) {
            line->SetActive(true);
            ContentList.push_back(line);
        }
    return *this;
}

MsgBox &MsgBox::Image(const TexturePtr &texture)
{
    if (ImagePrototype && ContentGroup)
        if (GameObject *picture = ImagePrototype(ContentGroup, texture)) {
            picture->SetActive(true);
            ContentList.push_back(picture);
            m_pictures.push_back(picture);
        }
    return *this;
}

MsgBox &MsgBox::Button(MsgBoxButton type, const QString &text, std::function<void()> action)
{
    const int index = int(type);
    // Kinds run from 0 to 4. One for which the layout has set no template adds no button, and the
    // chain goes on.
    if (index < 0 || index >= kMsgBoxButtonKinds || !ButtonPrototypes[index] || !ButtonGroup)
        return *this;
    // A button made at generation 4 does nothing once Init has moved on to 5.
    const unsigned shown = m_generation;
    auto onPress = [this, shown, action = std::move(action)] {
        if (m_generation != shown || isDestroyed())
            return;                               // pressed after the box was cleared: that message is gone
        const std::function<void()> run = action; // Hide destroys the button that holds this closure
        // Hiding comes first because the action may put up a new message, which a later Hide would
        // wipe out.
        Hide(true);
        if (run)
            run();
    };
    if (GameObject *button = ButtonPrototypes[index](ButtonGroup, text, std::move(onPress))) {
        button->SetActive(true);
        ButtonList.push_back(button);
    }
    return *this;
}

void MsgBox::setShown(bool shown)
{
    IsVisible = shown;
    for (GameObject *part : {Guard, Box})
        if (part)
            part->SetActive(shown);
}

bool MsgBox::IsPicture(const GameObject *o) const
{
    return std::find(m_pictures.begin(), m_pictures.end(), o) != m_pictures.end();
}

void MsgBox::Start()
{
    // Show has already filled the box, and the clearing below would destroy that message before
    // the user sees it.
    if (m_shownBeforeStart) {
        m_shownBeforeStart = false;
        return;
    }
    Init();
    Hide(true);
}

void MsgBox::setGuardColor(Color color)
{
    if (Guard)
        if (auto *guard = Guard->GetComponent<Graphic>())
            guard->SetColor(color);
}

} // namespace relmap
