/*
 * Builds the object trees of the person, relation and group nodes and of the menu buttons. Each
 * node gets a tagged root with three empty hit boxes, then its layers, and its controller last,
 * once the layers are there. Controllers find parts by the names given here, so a part renamed
 * only here would no longer be found. Positions are relative to the parent.
 */
#include "editor/NodeTemplates.h"

#include "editor/EditorTags.h"
#include "editor/GroupController.h"
#include "editor/NodeParts.h"
#include "editor/PersonController.h"
#include "editor/RelationController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/VectorShape.h"

namespace relmap {

namespace {

GameObject *part(const QString &name, GameObject *parent, QSizeF size, QPointF position)
{
    GameObject *o = GameObject::Create(name, parent);
    o->SetRect(size);
    o->SetLocalPosition(position);
    return o;
}

GameObject *shape(const QString &name, GameObject *parent, QSizeF size, QPointF position, Color fill)
{
    GameObject *o = part(name, parent, size, position);
    NodeParts::AddShape(o, fill);
    return o;
}

GameObject *text(const QString &name, GameObject *parent, QSizeF size, QPointF position, int pixelSize,
                 bool bold)
{
    GameObject *o = part(name, parent, size, position);
    NodeParts::AddText(o, pixelSize, bold);
    return o;
}

} // namespace

// The caller, bindButtons, looks both buttons up by name afterwards, and PlaceButtons moves them
// later, so the place given here is only where they start.
void NodeTemplates::AddMenuButtons(GameObject *layer, qreal top)
{
    // The three arrays run in step: index 0 is the edit button on the left, 1 the delete button on
    // the right.
    const Color colors[] = {{0.27f, 0.50f, 0.72f, 1}, {0.85f, 0.33f, 0.33f, 1}};
    const QString glyphs[] = {QStringLiteral("✎"), QStringLiteral("✕")};
    const QString names[] = {QStringLiteral("MenuEdit"), QStringLiteral("MenuDelete")};
    for (int i = 0; i < 2; ++i) {
        GameObject *button =
            shape(names[i], layer, kButtonSize, {i == 0 ? -kButtonApart : kButtonApart, top + kButtonLift}, colors[i]);
        NodeParts::Shape(button)->SetShapeType(ShapeType::Ellipse);
        Text *glyph = NodeParts::Label(text(QStringLiteral("Glyph"), button, kButtonSize, {0, 0}, 40, true));
        glyph->SetText(glyphs[i]);
        glyph->SetColor(Color::white());
        button->SetActive(false);
    }
}

namespace {

GameObject *layer(const QString &name, GameObject *root)
{
    GameObject *o = GameObject::Create(name, root);
    o->AddComponent<Canvas>(1);
    return o;
}

GameObject *root(const QString &tag, GameObject *parent)
{
    // A diagram holds thousands of nodes; a repaint or a tap then only visits the ones it touches.
    GameObject *o = GameObject::CreateCulling(tag, parent);
    // PressIsOnThisNode refuses a press when it meets another object tagged other than Untagged or
    // Background first, so the tag shields nodes beneath this one.
    o->SetTag(tag);
    // Body, edit button, delete button: the order every look-up relies on.
    for (int i = 0; i < 3; ++i)
        o->AddComponent<BoxCollider2D>(QSizeF(0, 0));
    return o;
}

// A layer with a frame holding a label and a picture, as relation and group nodes have.
void labelLayer(GameObject *node, const QString &name, Color fill)
{
    GameObject *l = layer(name, node);
    // The label hangs under the frame but the picture directly under the layer, so the picture can
    // be moved or shown without the frame.
    GameObject *frame = shape(QStringLiteral("ObjectFrame"), l, {240, 80}, {0, 0}, fill);
    text(QStringLiteral("Label"), frame, {224, 70}, {0, 0}, 36, true);
    shape(QStringLiteral("Image"), l, {140, 140}, {0, 0}, Color::white())->SetActive(false);
}

} // namespace

// In a frame reaching from -190 to 190 the picture covers -75 to 165, the name -145 to -85, and
// the nickname ends at -180, 10 above the frame's bottom edge.
void NodeTemplates::AddPersonDetailed(GameObject *layer)
{
    shape(QStringLiteral("ObjectFrame"), layer, {300, 380}, {0, 0}, Color::white());
    shape(QStringLiteral("Image"), layer, {240, 240}, {0, 45}, Color::white());
    text(QStringLiteral("Name"), layer, {280, 60}, {0, -115}, 40, true);
    text(QStringLiteral("Nickname"), layer, {280, 40}, {0, -160}, 30, false);
}

// Here the text is a child of the frame, not of the layer as in the detailed layout, and the
// picture starts hidden.
void NodeTemplates::AddPersonSmall(GameObject *layer)
{
    GameObject *frame = shape(QStringLiteral("ObjectFrame"), layer, {260, 90}, {0, 0}, Color::white());
    text(QStringLiteral("Label"), frame, {244, 80}, {0, 0}, 40, true);
    shape(QStringLiteral("Image"), layer, {180, 180}, {0, 0}, Color::white())->SetActive(false);
}

GameObject *NodeTemplates::MakePersonNode(GameObject *parent)
{
    GameObject *node = root(EditorTags::Person, parent);
    // Both layers exist from the start (bring-to-front orders them); what they hold is built by the
    // controller when the record first shows that layout.
    layer(QStringLiteral("PersonCanvas"), node)->SetActive(false);
    // Stays active, so a new person node starts with this one layer showing.
    layer(QStringLiteral("PersonMinCanvas"), node);
    node->AddComponent<PersonController>();
    return node;
}

GameObject *NodeTemplates::MakeRelationNode(GameObject *parent)
{
    GameObject *node = root(EditorTags::Relation, parent);
    // The name has to match the one the controller looks its layer up by, or no part is bound.
    labelLayer(node, QStringLiteral("RelationCanvas"), Color::white());
    node->AddComponent<RelationController>();
    return node;
}

GameObject *NodeTemplates::MakeGroupNode(GameObject *parent)
{
    GameObject *node = root(EditorTags::Group, parent);
    labelLayer(node, QStringLiteral("GroupCanvas"), Color::white());
    node->AddComponent<GroupController>();
    return node;
}

} // namespace relmap
