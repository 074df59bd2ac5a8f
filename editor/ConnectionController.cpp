/*
 * Finds the connection between two persons and shows it by fading the rest of the canvas. Begin
 * stores the selected person as the first end, Update watches the selection until another person
 * is tapped, and Show has the way computed, worded on the panel and drawn by dim. End undoes all
 * of this and can be called in any state. Edits are only noted by the listener and answered in the
 * next Update, because a shown way may no longer fit the changed diagram.
 */
#include "editor/ConnectionController.h"

#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "editor/PersonController.h"
#include "editor/lines/MyLine.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Text.h"
#include "platform/Localization.h"

#include <QSet>

namespace relmap {

namespace {

constexpr qreal kDimmed = 0.2;

void SetAlpha(GameObject *o, qreal alpha)
{
    auto *group = o->GetComponent<CanvasGroup>();
    // An object without a group is already at full strength, so only dimming adds one; a group
    // that exists is set back to 1 instead of being removed.
    if (!group && alpha >= 1)
        return;
    // Dimmed nodes are still tapped and dragged as ever: a group blocks nothing by its alpha.
    if (!group)
        group = o->AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
}

} // namespace

void ConnectionController::Start()
{
    bind();
    if (_panel)
        _panel->SetActive(false);
    // Only sets a flag: End then runs from Update and not in the middle of the announcement.
    // Copying m_shown means that an edit made while picking does not cancel the picking.
    if (_common)
        m_listening = _common->edits().Listen([this](const EditChanges &) { m_edited = m_shown; });
}

ConnectionController::~ConnectionController()
{
    if (_common && m_listening >= 0)
        _common->edits().Unlisten(m_listening);
}

void ConnectionController::bind()
{
    if (!_common)
        _common = GetComponent<Common>();
    if (_panel)
        return;
    _panel = GameObject::FindWithTag(EditorTags::ConnectionPanel);
    if (!_panel)
        return;
    if (GameObject *words = _panel->Find(QStringLiteral("Words")))
        _words = words->GetComponent<Text>();
    if (GameObject *kinship = _panel->Find(QStringLiteral("Kinship")))
        _kinship = kinship->GetComponent<Text>();
}

void ConnectionController::Update()
{
    if (!m_picking && !m_shown)
        return;
    if (Input::GetKeyDown(Qt::Key_Escape) || m_edited) {
        End();
        return;
    }
    if (!m_picking || !_common)
        return;
    // The first person can still be the selected one after Begin, so only a different id counts as
    // the second end.
    if (PersonController *tapped = _common->GetSelectedPerson(); tapped && tapped->nodeId() != m_from)
        Show(m_from, tapped->nodeId());
}

void ConnectionController::Begin()
{
    bind();
    if (!_common || _common->IsOpenedDialog())
        return;
    // Clears an earlier result first: End hides the panel, so it has to come before the prompts
    // below show it.
    End();
    PersonController *first = _common->GetSelectedPerson();
    if (!first) {
        say(Localization::Text(QStringLiteral("ConnectionSelectFirst")));
        return;
    }
    m_from = first->nodeId();
    m_picking = true;
    say(Localization::Text(QStringLiteral("ConnectionPickSecond")));
}

void ConnectionController::Show(const QString &from, const QString &to)
{
    bind();
    if (!_common)
        return;
    m_picking = false;
    const DiagramDocument &document = _common->edits().document();
    m_connection = FindConnection(document, from, to);
    if (!m_connection.connected) {
        // An earlier way may still be dimmed on the canvas. m_shown is set here too, so that
        // Escape or an edit takes the message away.
        dim(false);
        say(Localization::Text(QStringLiteral("ConnectionNone")));
        m_shown = true;
        return;
    }
    say(ConnectionWords(document, m_connection), KinshipWords(document, m_connection).join(u'\n'));
    m_shown = true;
    dim(true);
}

void ConnectionController::End()
{
    m_picking = false;
    m_edited = false;
    if (m_shown)
        dim(false);
    m_shown = false;
    m_connection = {};
    if (_panel)
        _panel->SetActive(false);
}

void ConnectionController::say(const QString &words, const QString &kinship)
{
    if (!_panel)
        return;
    _panel->SetActive(true);
    if (_words)
        _words->SetText(words);
    if (_kinship)
        _kinship->SetText(kinship);
}

// The way as it is drawn and everything else faded, or all of it as it was.
void ConnectionController::dim(bool on)
{
    // A step without a via is a family link and is matched by its two ends; the others are matched
    // by the via's id. For A to B via R and B to C by family, persons is {A, B, C}, vias is {R}
    // and familySteps is {(B, C)}. R's line to a fourth person D is dimmed, since D is not in
    // persons.
    QSet<QString> persons, vias;
    QList<QPair<QString, QString>> familySteps;
    if (on) {
        for (const QString &id : m_connection.persons())
            persons.insert(id);
        for (const ConnectionStep &step : m_connection.steps) {
            if (step.via.isEmpty())
                familySteps.push_back({step.from, step.to});
            else
                vias.insert(step.via);
        }
    }
    auto nodeOnWay = [&](GameObject *o) {
        auto *node = o->GetComponent<NodeController>();
        if (!node)
            return false;
        return node->kind() == NodeKind::Person ? persons.contains(node->nodeId()) : vias.contains(node->nodeId());
    };
    auto lineOnWay = [&](GameObject *o) {
        auto *line = o->GetComponent<MyLine>();
        if (!line)
            return false;
        switch (line->type) {
        case MyLineType::Relation:
            return vias.contains(line->baseID) && persons.contains(line->personID);
        case MyLineType::Group:
            return vias.contains(line->baseID);
        case MyLineType::Person:
            for (const auto &[a, b] : familySteps) {
                // One family line can stand for several links: with base C, father F and mother M
                // it is lit for a step from F to C, and for one from F to M.
                const QStringList ends = {line->baseID, line->spouseID, line->fatherID, line->motherID};
                if (ends.contains(a) && ends.contains(b))
                    return true;
            }
            return false;
        }
        return false;
    };
    for (const QString &tag : {EditorTags::Person, EditorTags::Relation, EditorTags::Group})
        for (GameObject *o : GameObject::FindGameObjectsWithTagInAnyOrder(tag))
            SetAlpha(o, !on || nodeOnWay(o) ? 1.0 : kDimmed);
    for (GameObject *o : GameObject::FindGameObjectsWithTagInAnyOrder(EditorTags::Line))
        SetAlpha(o, !on || lineOnWay(o) ? 1.0 : kDimmed);
}

} // namespace relmap
