/*
 * Arranges two sample diagrams and checks the result in two spaces. Boxes relative to the lines
 * area show that persons stay apart and parents stand higher, then the same boxes go through the
 * camera to show that the view holds them between header and menu. The diagram's text, taken
 * before the layout, is what a single undo has to bring back.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/ArrangeDiagram.h"
#include "editor/BackgroundController.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
#include "editor/RelationController.h"
#include "editor/lines/LineContext.h"

#include <QFile>

using namespace relmap;

namespace {

QString Data(const QString &name)
{
    QFile f(QStringLiteral(RELMAP_TEST_DATA "/../../lines/data/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

class Arrange : public EditorFixture
{
protected:
    QString Text()
    {
        QString text, error;
        EXPECT_TRUE(JsonHelper::ToJson(&text, &error));
        return text;
    }
};

TEST_F(Arrange, LaysTheDiagramOutAsOneStepThatUndoes)
{
    for (const char *file : {"family-tree.json", "correlation.json"}) {
        SCOPED_TRACE(file);
        Open(Data(file));
        Frames(6);
        const QString before = Text();
        ASSERT_TRUE(ArrangeDiagram::Arrange(*common()));
        EXPECT_EQ(common()->edits().stack().count(), 1);
        Frames(6);

        // No two persons overlap where they are drawn; in a tree, parents stand above their children.
        GameObject *lines = GameObject::FindWithTag("LinesArea");
        // Box edges that merely touch pass, since QRectF::intersects needs a shared area.
        const auto persons = common()->GetPersons();
        for (size_t i = 0; i < persons.size(); ++i)
            for (size_t j = i + 1; j < persons.size(); ++j)
                EXPECT_FALSE(
                    LineControler::LineContext::BodyBox(persons[i]->gameObject(), lines)
                        .intersects(LineControler::LineContext::BodyBox(persons[j]->gameObject(), lines)))
                    << persons[i]->person().Name.toStdString() << " and "
                    << persons[j]->person().Name.toStdString();
        // World y grows upward here, so the higher parent has the greater y. An ID that finds no
        // node is skipped.
        if (common()->config().Mode == DiagramMode::FamilyTree)
            for (PersonController *child : persons)
                for (const QString &parent : {child->person().FatherID, child->person().MotherID})
                    if (GameObject *p = common()->GetPersonObjectByID(parent)) {
                        EXPECT_GT(p->position().y(), child->gameObject()->position().y());
                    }

        // The view fits what was laid out, between the header and the main menu, zoomed out no
        // further than needed.
        const float zoom = common()->config().DisplayScale;
        EXPECT_LE(zoom, 1.0f);
        QRectF shown;
        std::vector<GameObject *> nodes;
        for (PersonController *person : persons)
            nodes.push_back(person->gameObject());
        for (RelationController *relation : common()->GetRelations())
            nodes.push_back(relation->gameObject());
        for (GameObject *node : nodes) {
            const QRectF body = LineControler::LineContext::BodyBox(node, lines);
            for (QPointF corner : {body.topLeft(), body.bottomRight()}) {
                // Boxes are relative to the lines area, so its position is added before
                // projecting. The flip turns y-up into y-down: 1500 becomes 420. The 0.01 size
                // matters because QRectF leaves a null rectangle out of a union, so a bare point
                // would not count.
                const QPointF up = Camera::main().WorldToScreenPoint(corner + lines->position());
                shown |= QRectF(QPointF(up.x(), 1920 - up.y()), QSizeF(0.01, 0.01));
            }
        }
        const double top = GameObject::FindWithTag("HeaderMenu")->screenRect()->bottom();
        const double bottom = GameObject::FindWithTag("MainMenu")->screenRect()->top();
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), 1080);
        EXPECT_GE(shown.top(), top);
        EXPECT_LE(shown.bottom(), bottom);
        if (zoom < 1.0f) {
            // Takes the fuller side, less a margin of 80, and asks whether one zoom step of 0.1
            // more would overflow. At zoom 0.5 a width of 900 fills 0.9, and 0.9 * 0.6 / 0.5 =
            // 1.08 passes; a width of 800 gives 0.96 and fails if the height fills no more.
            const double fill = std::max(shown.width() / (1080 - 80), shown.height() / (bottom - top - 80));
            EXPECT_GT(fill * (zoom + 0.1) / zoom, 1) << "zoomed out further than needed";
        }

        ASSERT_TRUE(common()->edits().Undo());
        // The zoom is the view's, not part of the step.
        GameObject::FindWithTag("Background")->GetComponent<BackgroundController>()->NeutralCanvas();
        Frames(6);
        EXPECT_EQ(Text(), before);
    }
}

} // namespace
