// The person dialog in a family tree of many persons: the tap on a person's edit button to the first
// frame drawn with the open dialog (three family dropdowns of every other person), a family dropdown
// opened, and a letter typed into its filter.
#include "bench/dialogs/EditorOnScreen.h"
#include "dialogs/PersonDialogController.h"
#include "editor/Common.h"
#include "editor/DiagramEdits.h"
#include "editor/EditorTags.h"
#include "editor/NodeController.h"
#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/EngineView.h"
#include "engine/GameObject.h"
#include "engine/TextInput.h"
#include "storage/ListCommon.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace relmap;

namespace {

// Couples with two children each, named as a family tree imported from a register would be.
QString familyText(int persons)
{
    QStringList items;
    for (int i = 0; i < persons; ++i) {
        const int family = i / 4;
        QString links;
        if (i % 4 < 2)
            links = QStringLiteral(R"(,"SpouseID":"p%1")").arg(i % 4 == 0 ? i + 1 : i - 1);
        else
            links = QStringLiteral(R"(,"FatherID":"p%1","MotherID":"p%2")").arg(family * 4).arg(family * 4 + 1);
        items << QStringLiteral(R"({"ID":"p%1","Name":"山田 %1 Yamada","ObjectScale":1,"x":%2,"y":%3%4})")
                     .arg(i)
                     .arg(-480 + (i % 16) * 64)
                     .arg(700 - (i / 16) * 64)
                     .arg(links);
    }
    return QStringLiteral(R"({"Config":{"CanvasSizeWidth":64,"CanvasSizeHeight":64,"Mode":1},"Persons":[%1]})")
        .arg(items.join(u','));
}

struct Editor : bench::EditorOnScreen
{
    explicit Editor(int persons) : EditorOnScreen(familyText(persons)) {}
    GameObject *editButton(const QString &id)
    {
        Common *common = Common::Find();
        GameObject *node = common->edits().nodeOf(NodeKind::Person, id);
        common->ClearAllObjectsSelect();
        auto *controller = node->GetComponent<NodeController>();
        controller->isSelected = true;
        frame();
        for (GameObject *layer : controller->layers())
            if (layer && layer->activeSelf())
                if (GameObject *b = layer->Find(QStringLiteral("MenuEdit")); b && b->activeInHierarchy())
                    return b;
        return nullptr;
    }
    PersonDialogController *dialog()
    {
        return PersonDialogController::Of(GameObject::FindWithTag(EditorTags::DialogEditPerson));
    }
    void close()
    {
        if (PersonDialogController *d = dialog())
            d->Close_OnClick();
        for (int i = 0; i < 3; ++i)
            frame();
    }
};

// The tap (the click the edit button's release makes) to the first frame painted with the dialog.
void BM_PersonDialogOpen(benchmark::State &state)
{
    Editor editor(int(state.range(0)));
    const QString id = QStringLiteral("p%1").arg(state.range(0) / 2);
    for (auto _ : state) {
        GameObject *edit = editor.editButton(id);
        if (!edit) {
            state.SkipWithError("no edit button");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        edit->GetComponent<Button>()->Click();
        editor.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!editor.dialog() || editor.dialog()->_spouse->options().size() != qsizetype(state.range(0))) {
            state.SkipWithError("the dialog did not open with every other person");
            break;
        }
        editor.close();
    }
}
BENCHMARK(BM_PersonDialogOpen)->Arg(20)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The father dropdown of the open dialog tapped, to the first frame drawn with its list.
void BM_FamilyDropdownOpen(benchmark::State &state)
{
    Editor editor(int(state.range(0)));
    editor.editButton(QStringLiteral("p2"))->GetComponent<Button>()->Click();
    editor.frame();
    Dropdown *father = editor.dialog()->_father;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        father->OnPointerClick({});
        editor.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        father->Hide();
        editor.frame();
    }
}
BENCHMARK(BM_FamilyDropdownOpen)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A text typed into the open list's filter, to the first frame drawn with the narrowed list, then
// cleared again (cleared_ms): "1" leaves about a third of the entries, "199" eleven.
void BM_FamilyDropdownFilter(benchmark::State &state)
{
    Editor editor(2000);
    editor.editButton(QStringLiteral("p2"))->GetComponent<Button>()->Click();
    editor.frame();
    Dropdown *father = editor.dialog()->_father;
    father->OnPointerClick({});
    editor.frame();
    TextInput *filter = father->filterInput();
    if (!filter) {
        state.SkipWithError("the list has no filter");
        return;
    }
    const QString typed = state.range(0) == 1 ? QStringLiteral("1") : QStringLiteral("199");
    double cleared = 0;
    int shown = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        filter->SetText(typed);
        editor.frame();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        shown = int(father->shownOptions().size());
        timer.restart();
        filter->SetText(QString());
        editor.frame();
        cleared = std::max(cleared, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["shown"] = shown;
    state.counters["cleared_ms"] = cleared;
}
BENCHMARK(BM_FamilyDropdownFilter)->Arg(1)->Arg(199)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
