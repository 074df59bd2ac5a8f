/*
 * Connects dialog tags to the functions that build their trees, and lets automation verbs try the
 * pickers. Install fills the editor context's dialogTemplates map, and the registered "Diagram"
 * scene runs it on each load, after the scene is built. The verbs look up the current editor
 * context when they run and answer with a message if there is none. What a picker hands back goes
 * through ShowResult into one root object, which later results overwrite.
 */
#include "dialogs/DialogTemplates.h"

#include "dialogs/BackgroundDialogs.h"
#include "dialogs/ColorPickerController.h"
#include "dialogs/ColorPickerDialog.h"
#include "dialogs/ConfigDiagramDialog.h"
#include "dialogs/DialogLook.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/IconPickerController.h"
#include "dialogs/IconPickerDialog.h"
#include "dialogs/LinkNodeDialogs.h"
#include "dialogs/NodeMenus.h"
#include "dialogs/PersonDialogController.h"
#include "dialogs/PersonListView.h"
#include "dialogs/PersonsListViewController.h"
#include "dialogs/PicturePicker.h"
#include "editor/Common.h"
#include "editor/DiagramScene.h"
#include "editor/EditorTags.h"
#include "engine/AutomationRunner.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "platform/Localization.h"

namespace relmap {

namespace {

QString colorText(Color c)
{
    // Channels in the order the verb takes them: opaque white gives "color 1 1 1 1".
    return QStringLiteral("color %1 %2 %3 %4").arg(c.r).arg(c.g).arg(c.b).arg(c.a);
}

// Stands in for the relation and group dialogs that will hold the list, so it can be seen and tried.
void openPersonList(Common &common, const QStringList &ticked)
{
    using namespace DialogLook;
    GameObject *root = Layer(QStringLiteral("DialogPersonList"), kDialogOrder);
    GameObject *card = Card(QStringLiteral("PersonListCanvas"), root, {1000, 1400}, {0, 80});
    Label(QStringLiteral("Title"), card, Localization::Text(QStringLiteral("PersonListTitle")), {920, 90},
          {0, 620}, 48, UiTheme::text(), true);
    PersonsListViewController *list = PersonListView::Build(card, {920, 1060}, {0, 20});
    list->UpdateListView(common.GetPersons(), ticked);
    TextButton(QStringLiteral("CloseButton"), card, Localization::Text(QStringLiteral("DialogDone")),
               {420, 120}, {0, -600}, ButtonKind::Accent, [list, root] {
                   // The ticks are read before the root is destroyed, because the list lives below
                   // it. Ids are joined by commas, as in "persons a,b"; with none ticked only
                   // "persons " remains.
                   DialogTemplates::ShowResult(QStringLiteral("persons ") + list->TickedIDs().join(u','));
                   root->Destroy();
               });
}

} // namespace

void DialogTemplates::ShowResult(const QString &text)
{
    // Looked up by path each time rather than kept in a pointer, so a result object that went away
    // with its scene is simply made again. Needs a current engine.
    GameObject *shown = Engine::current()->FindByPath(QStringLiteral("PickerResult"));
    if (!shown) {
        shown = GameObject::Create(QStringLiteral("PickerResult"));
        shown->AddComponent<Text>();
    }
    shown->GetComponent<Text>()->SetText(text);
}

void DialogTemplates::Install(Common &common)
{
    // The diagram's own dialogs need nothing of the request.
    auto plain = [](GameObject *(*make)()) { return [make](const DialogRequest &) { return make(); }; };
    // Assigning by tag replaces an earlier entry, so installing twice on the same context leaves
    // one template per tag.
    common.dialogTemplates[EditorTags::DialogHelp] = plain(HelpDialog::Make);
    // Unlike the plain ones, this template reads the request: the picker is built with the colour
    // the caller passed.
    common.dialogTemplates[EditorTags::DialogColorPicker] = [](const DialogRequest &request) {
        return ColorPickerDialog::Make(request.color);
    };
    common.dialogTemplates[QStringLiteral("DialogIconPicker")] = plain(IconPickerDialog::Make);
    common.dialogTemplates[EditorTags::DialogConfigDiagram] = plain(ConfigDiagramDialog::Make);
    common.dialogTemplates[EditorTags::DialogBackground] = plain(BackgroundDialogs::MakeBackground);
    LinkNodeDialogs::Install(common);
    common.dialogTemplates[EditorTags::DialogEditPerson] = PersonDialogController::Make;
    // Last: which of its buttons are usable follows the templates installed.
    NodeMenus::Install(common);
}

std::shared_ptr<DiagramOpener> DialogTemplates::RegisterDiagramScene(Engine &engine,
                                                                    std::shared_ptr<DiagramOpener> opener)
{
    // The lambda shares ownership of the opener, so it lives as long as the scene registration
    // does. Take runs at each load, not here, so a caller sets what to open on the returned opener
    // before loading the scene. The context is looked up only after BuildDiagramScene, and without
    // one no templates are installed.
    engine.RegisterScene(QStringLiteral("Diagram"), [opener] {
        BuildDiagramScene(opener->Take());
        if (Common *common = Common::Find())
            Install(*common);
    });
    return opener;
}

void DialogTemplates::RegisterVerbs(AutomationRunner &runner)
{
    runner.RegisterVerb(QStringLiteral("pick-color"), [](const AutomationCommand &command) {
        Common *common = Common::Find();
        if (!common)
            return QStringLiteral("pick-color needs the editor screen");
        Color c = Color::white();
        if (!command.args.isEmpty()) {
            // Filled only while ok holds. A wrong count skips the loop, and a bad number ends it:
            // "1 0 x 1" stops at the third. Both cases return before v is read, so the colour is
            // never made from unset channels.
            float v[4];
            bool ok = command.args.size() == 4;
            for (int i = 0; i < 4 && ok; ++i)
                v[i] = command.args[i].toFloat(&ok);
            if (!ok)
                return QStringLiteral("pick-color takes no colour or four channels from 0 to 1");
            c = {v[0], v[1], v[2], v[3]};
        }
        // The handler captures nothing, since it runs when a colour is handed back, by which time
        // this command and its locals may be gone. PickerResult therefore changes then, not when
        // the verb returns.
        ColorPickerController::Open(*common, c, [](const Color &chosen) { ShowResult(colorText(chosen)); });
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("pick-icon"), [](const AutomationCommand &) {
        Common *common = Common::Find();
        if (!common)
            return QStringLiteral("pick-icon needs the editor screen");
        IconPickerController::Open(*common, [](const TexturePtr &icon) {
            // A null texture is reported as "icon none" instead of being dereferenced; a 64 by 64
            // picture gives "icon 64x64".
            ShowResult(icon ? QStringLiteral("icon %1x%2").arg(icon->width()).arg(icon->height())
                            : QStringLiteral("icon none"));
        });
        return QString();
    });
    runner.RegisterVerb(QStringLiteral("person-list"), [](const AutomationCommand &command) {
        Common *common = Common::Find();
        if (!common)
            return QStringLiteral("person-list needs the editor screen");
        // The arguments are the ids to tick, so with no arguments the list opens with an empty
        // selection.
        openPersonList(*common, command.args);
        return QString();
    });
    PicturePicker::RegisterVerbs(runner);
}

} // namespace relmap
