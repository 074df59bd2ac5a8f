/*
 * Drives the colour picker inside a running diagram and compares the colour its closing hands back
 * with the one expected. OpenPicker wires the picker's answer to the results list, the tests then
 * work sliders, text inputs, swatches and the palette dropdown through their object paths, and
 * Close ends the dialog and reads the list. Opening and closing both need frames to run before the
 * state is looked at. The palette tests also use the preference store, which carries the chosen
 * index from one opening to the next.
 */
#include "DialogsFixture.h"

#include "dialogs/ColorPalettes.h"
#include "dialogs/ColorPickerController.h"
#include "engine/Dropdown.h"
#include "engine/Graphic.h"
#include "engine/Slider.h"
#include "engine/TextInput.h"

using namespace relmap;
using namespace relmap::test;

namespace {

class ColorPickerTest : public DialogsFixture
{
public:
    std::vector<Color> results;

    ColorPickerController *OpenPicker(Color c)
    {
        // The diagram is opened on the first call and kept afterwards, so a test can open picker
        // after picker in a loop on the same scene.
        if (!common())
            Open(PersonsText(2));
        ColorPickerController *picker = ColorPickerController::Open(
            *common(), c, [this](const Color &chosen) { results.push_back(chosen); });
        Frames(2);
        return picker;
    }
    // Closes the picker and returns what it handed back.
    Color Close(ColorPickerController *picker)
    {
        // Answers of earlier rounds are dropped first, so the size check below counts what this
        // one closing delivers.
        results.clear();
        picker->Close_OnClick();
        Frames(1);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(GameObject::FindWithTag("DialogColorPicker"), nullptr);
        // EXPECT does not stop the function, so an empty list has to be handled here; back() on an
        // empty vector would be undefined.
        return results.empty() ? Color() : results.back();
    }
    GameObject *Control(ColorPickerController *picker, const char *path)
    {
        return picker->gameObject()->Find(QString::fromLatin1(path));
    }
    void Type(ColorPickerController *picker, const char *input, const char *text)
    {
        GameObject *o = Control(picker, input);
        // The text goes in silently and the end-of-edit handler is then called by hand with the
        // input's object, so the value is taken through that one path.
        o->GetComponent<TextInput>()->SetTextWithoutNotify(QString::fromUtf8(text));
        picker->General_OnEndEdit(o);
    }
};

TEST_F(ColorPickerTest, ClosingAtOnceKeepsTheCallersAlphaOnWholeSteps)
{
    // Channels are cut down to whole steps of 255: 0.5 is 127.5 and shows as 127, 0.25 is 63.75
    // and comes back as 63, 0.75 is 191.25 and gives 191. The alpha of 0.5 is handed back
    // untouched because no choice was made.
    ColorPickerController *picker = OpenPicker({0.5f, 0.25f, 0.75f, 0.5f});
    EXPECT_EQ(Control(picker, "Red/RedInput")->GetComponent<TextInput>()->text(), "127");
    EXPECT_EQ(Control(picker, "Blue/BlueSlider")->GetComponent<Slider>()->value(), 191);
    EXPECT_EQ(Close(picker), Color(127 / 255.0f, 63 / 255.0f, 191 / 255.0f, 0.5f));
}

TEST_F(ColorPickerTest, EveryChoiceIsOpaqueAndClearIsTransparent)
{
    // In steps of 255 this start is 51, 102 and 153, which is what the untouched channels in the
    // table hold. Its alpha of 0.3 must not survive a choice. Text that is no number gives step 1,
    // while 300, beyond the range, gives 0 and not 255.
    const Color start{0.2f, 0.4f, 0.6f, 0.3f};
    const struct
    {
        const char *name;
        std::function<void(ColorPickerTest &, ColorPickerController *)> act;
        Color expected;
    } cases[] = {
        {"slider",
         [](ColorPickerTest &t, ColorPickerController *p) {
             t.Control(p, "Green/GreenSlider")->GetComponent<Slider>()->SetValue(200.0);
         },
         {51 / 255.0f, 200 / 255.0f, 153 / 255.0f, 1}},
        {"input",
         [](ColorPickerTest &t, ColorPickerController *p) { t.Type(p, "Red/RedInput", "10"); },
         {10 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1}},
        {"typed text",
         [](ColorPickerTest &t, ColorPickerController *p) { t.Type(p, "Blue/BlueInput", "abc"); },
         {51 / 255.0f, 102 / 255.0f, 1 / 255.0f, 1}},
        {"typed 300",
         [](ColorPickerTest &t, ColorPickerController *p) { t.Type(p, "Blue/BlueInput", "300"); },
         {51 / 255.0f, 102 / 255.0f, 0, 1}},
        {"swatch",
         [](ColorPickerTest &t, ColorPickerController *p) {
             p->General_OnClick(t.Control(p, "ColorTile/Swatch1"));
         },
         ColorPalettes::HexToColor("F3AEB6")},
        {"clear", [](ColorPickerTest &, ColorPickerController *p) { p->ClearColor_OnClick(); },
         Color::clear()},
        {"clear, then a slider",
         [](ColorPickerTest &t, ColorPickerController *p) {
             // Clearing also sets the channels to zero: the red slider moved afterwards gives pure
             // red, with nothing left of the start's green and blue, and the alpha is back at 1.
             p->ClearColor_OnClick();
             t.Control(p, "Red/RedSlider")->GetComponent<Slider>()->SetValue(255.0);
         },
         {1, 0, 0, 1}},
    };
    // A fresh picker from the same start colour for each case keeps one case's change out of the
    // next.
    for (const auto &c : cases) {
        ColorPickerController *picker = OpenPicker(start);
        c.act(*this, picker);
        EXPECT_EQ(Close(picker), c.expected) << c.name;
    }
}

TEST_F(ColorPickerTest, TypedValuesShowAsTaken)
{
    ColorPickerController *picker = OpenPicker(Color::white());
    // A negative number is taken as 0, and both the text and the slider are rewritten to what was
    // taken. Starting from white makes the change visible, as green stood at 255.
    Type(picker, "Green/GreenInput", "-5");
    EXPECT_EQ(Control(picker, "Green/GreenInput")->GetComponent<TextInput>()->text(), "0");
    EXPECT_EQ(Control(picker, "Green/GreenSlider")->GetComponent<Slider>()->value(), 0);
    Type(picker, "Green/GreenInput", "abc");
    EXPECT_EQ(Control(picker, "Green/GreenInput")->GetComponent<TextInput>()->text(), "1");
}

TEST_F(ColorPickerTest, AnEmptyCellGivesOpaqueBlack)
{
    ColorPickerController *picker = OpenPicker({0.9f, 0.9f, 0.9f, 1});
    // Palette 1 has no colour for cell 25, so the swatch is drawn clear. Clicking it still counts
    // as a choice and gives black with full alpha, not the transparent colour the cell shows.
    Control(picker, "ColorPalette")->GetComponent<Dropdown>()->SetValue(1);
    GameObject *empty = Control(picker, "ColorTile/Swatch25");
    EXPECT_EQ(empty->GetComponent<Graphic>()->color(), Color::clear());
    picker->General_OnClick(empty);
    EXPECT_EQ(Close(picker), Color::black());
}

TEST_F(ColorPickerTest, ThePaletteChosenLastOpensAgainAfterARestart)
{
    ColorPickerController *picker = OpenPicker(Color::white());
    EXPECT_EQ(picker->shownPalette(), 0);
    Control(picker, "ColorPalette")->GetComponent<Dropdown>()->SetValue(7);
    EXPECT_EQ(picker->shownPalette(), 7);
    EXPECT_EQ(Control(picker, "ColorTile/Swatch0")->GetComponent<Graphic>()->color(),
              ColorPalettes::Swatch(7, 0));
    Close(picker);

    // Committed at once: the store read from its file again holds it.
    OpenStore();
    EXPECT_EQ(store->GetInt("ColorPaletteIndex"), 7);
    // Loading the scene afresh stands for the restart. The frames after it let the scene come up
    // before a picker is opened in it, and index 7 can then come from the store alone.
    engine.LoadScene("Diagram");
    Frames(4);
    picker = OpenPicker(Color::white());
    EXPECT_EQ(Control(picker, "ColorPalette")->GetComponent<Dropdown>()->value(), 7);
    EXPECT_EQ(picker->shownPalette(), 7);
}

TEST_F(ColorPickerTest, AStoredIndexNoPaletteHasLeavesTheSwatches)
{
    // One index just past the palettes, one negative and one far out. The picker falls back to
    // palette 0 in both swatches and dropdown, and merely opening it must not write that 0 over
    // the stored number.
    for (int stored : {12, -1, 4000}) {
        store->SetInt("ColorPaletteIndex", stored);
        store->Save();
        ColorPickerController *picker = OpenPicker(Color::white());
        EXPECT_EQ(picker->shownPalette(), 0) << stored;
        EXPECT_EQ(Control(picker, "ColorPalette")->GetComponent<Dropdown>()->value(), 0) << stored;
        EXPECT_EQ(store->GetInt("ColorPaletteIndex"), stored);
        Close(picker);
    }
}

TEST_F(ColorPickerTest, OnlyTheLatestListenerIsAnswered)
{
    int first = 0, second = 0;
    ColorPickerController *picker = OpenPicker(Color::white());
    picker->OnLoadColor.Listen([&](const Color &) { ++first; });
    // A later Listen takes the place of the earlier one, so the first counter stays at 0.
    picker->OnLoadColor.Listen([&](const Color &) { ++second; });
    picker->Close_OnClick();
    picker->Close_OnClick(); // a second tap in the same frame answers nobody again
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ColorPickerTest, CountsAsAnOpenDialog)
{
    ColorPickerController *picker = OpenPicker(Color::white());
    EXPECT_TRUE(common()->IsOpenedDialog());
    Close(picker);
    Frames(1);
    EXPECT_FALSE(common()->IsOpenedDialog());
}

} // namespace
