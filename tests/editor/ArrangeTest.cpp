#include "tests/editor/EditorFixture.h"

#include "editor/ArrangeDiagram.h"
#include "editor/DiagramEdits.h"
#include "editor/DiagramJson.h"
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
        const auto persons = common()->GetPersons();
        for (size_t i = 0; i < persons.size(); ++i)
            for (size_t j = i + 1; j < persons.size(); ++j)
                EXPECT_FALSE(
                    LineControler::LineContext::BodyBox(persons[i]->gameObject(), lines)
                        .intersects(LineControler::LineContext::BodyBox(persons[j]->gameObject(), lines)))
                    << persons[i]->person.Name.toStdString() << " and "
                    << persons[j]->person.Name.toStdString();
        if (common()->config().Mode == DiagramMode::FamilyTree)
            for (PersonController *child : persons)
                for (const QString &parent : {child->person.FatherID, child->person.MotherID})
                    if (GameObject *p = common()->GetPersonObjectByID(parent)) {
                        EXPECT_GT(p->position().y(), child->gameObject()->position().y());
                    }

        ASSERT_TRUE(common()->edits().Undo());
        Frames(6);
        EXPECT_EQ(Text(), before);
    }
}

} // namespace
