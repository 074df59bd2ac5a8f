#pragma once

#include "engine/Component.h"
#include "model/PersonConnection.h"

#include <QString>

namespace relmap {

class Common;
class GameObject;
class Text;

// "Find the connection": from the header menu with a person selected, the next person tapped is
// the other end. The shortest connection between the two is shown on the canvas (its persons,
// relation nodes and lines as they are, the rest dimmed) and in words on a panel, with the kinship
// where the way runs over family links only. Escape or the panel's close ends it. View state only:
// nothing is stored and no undo step is made.
class ConnectionController : public Component
{
public:
    void Start() override;
    void Update() override;
    // The context is on the same object and goes after this (components go last first).
    ~ConnectionController() override;

    // From the header menu: waits for the second person, or says to select the first.
    void Begin();
    void Show(const QString &from, const QString &to);
    void End();

    bool isPicking() const { return m_picking; }
    bool isShown() const { return m_shown; }
    const Connection &connection() const { return m_connection; }

private:
    void bind();
    void say(const QString &words, const QString &kinship = {});
    void dim(bool on);

    Common *_common = nullptr;
    GameObject *_panel = nullptr;
    Text *_words = nullptr;
    Text *_kinship = nullptr;
    bool m_picking = false;
    bool m_shown = false;
    // An edit came while the way was shown: the nodes and lines it drew know nothing of the dimming.
    bool m_edited = false;
    int m_listening = -1;
    QString m_from;
    Connection m_connection;
};

} // namespace relmap
