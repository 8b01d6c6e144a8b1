/*
 * Checks the dialog that asks about unsaved changes: its texts for each context, its layout, its
 * answer codes and its painting. Each test builds a pop-up with makePopUp, finds labels and
 * buttons by their text, and then reads bounds, clicks, or samples pixels of a snapshot. Since
 * lookup goes by text, the wording of a context also decides which strings the other tests can
 * search for.
 */
#include "ui/SaveQuitPopUp.h"

#include "DialogTestSupport.h"

#include <vector>

using namespace DialogTestSupport;
using Context = SaveQuitPopUp::UnsavedChangeContext;

namespace
{
class SaveQuitPopUpTest : public DialogTest
{
};

// The size is set here because the layout tests, the clicks and the snapshots all work on a pop-up
// that has been laid out. All expected coordinates in this file assume 420 x 254.
std::unique_ptr<SaveQuitPopUp> makePopUp (Context context)
{
    auto popUp = std::make_unique<SaveQuitPopUp> (context);
    popUp->setSize (420, 254);
    return popUp;
}

// Matching on a prefix lets the tests find the question by "Would you", without repeating the
// ending that differs between contexts.
juce::Label* findLabel (juce::Component& popUp, const juce::String& prefix)
{
    return findChild<juce::Label> (popUp, [&prefix] (juce::Label& l)
        { return l.getText().startsWith (prefix); });
}
} // namespace

TEST_F (SaveQuitPopUpTest, TextsFollowWhatTheUserIsAboutToDo)
{
    struct Case
    {
        Context context;
        const char* question;
        const char* save;
        const char* discard;
    };

    // The last row casts a number outside the named contexts: such a value must get the same texts
    // as Quitting.
    const Case cases[] = {
        { Context::Quitting, "Would you like to save your changes before leaving ?", "Save and quit", "Quit without saving" },
        { Context::NewProject, "Would you like to save your changes before starting a new project ?", "Save", "Continue without saving" },
        { Context::OpeningProject, "Would you like to save your changes before opening another project ?", "Save", "Continue without saving" },
        { static_cast<Context> (7), "Would you like to save your changes before leaving ?", "Save and quit", "Quit without saving" },
    };

    for (const auto& c : cases)
    {
        auto popUp = makePopUp (c.context);
        SCOPED_TRACE (c.question);

        EXPECT_NE (findLabel (*popUp, "Unsaved changes"), nullptr);
        EXPECT_NE (findLabel (*popUp, c.question), nullptr);
        EXPECT_NE (findButton (*popUp, c.save), nullptr);
        EXPECT_NE (findButton (*popUp, c.discard), nullptr);
        EXPECT_NE (findButton (*popUp, "Cancel"), nullptr);
    }
}

TEST_F (SaveQuitPopUpTest, LayoutAtItsHostSize)
{
    auto popUp = makePopUp (Context::Quitting);

    EXPECT_EQ (findLabel (*popUp, "Unsaved changes")->getBounds(), juce::Rectangle<int> (0, 20, 420, 28));
    EXPECT_EQ (findLabel (*popUp, "Would you")->getBounds(), juce::Rectangle<int> (0, 58, 420, 20));
    EXPECT_EQ (findButton (*popUp, "Save and quit")->getBounds(), juce::Rectangle<int> (96, 104, 227, 40));
    EXPECT_EQ (findButton (*popUp, "Quit without saving")->getBounds(), juce::Rectangle<int> (96, 158, 227, 40));
    // 176 + 68 / 2 = 210, the middle of the 420 pixel width.
    EXPECT_EQ (findButton (*popUp, "Cancel")->getBounds(), juce::Rectangle<int> (176, 210, 68, 20));
    EXPECT_FLOAT_EQ (findLabel (*popUp, "Unsaved changes")->getFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (findLabel (*popUp, "Would you")->getFont().getHeight(), 14.0f);
}

TEST_F (SaveQuitPopUpTest, SaveAnswersOneCancelZeroDiscardTwoAndOnlyOnce)
{
    // These are the NewProject texts. In the Quitting context the same buttons read "Save and
    // quit" and "Quit without saving".
    const std::pair<const char*, int> cases[] = { { "Save", 1 }, { "Cancel", 0 }, { "Continue without saving", 2 } };

    for (const auto& [text, code] : cases)
    {
        auto popUp = makePopUp (Context::NewProject);
        std::vector<int> answers;
        popUp->onClose = [&answers] (int result)
        { answers.push_back (result); };

        click (*findButton (*popUp, text));
        // A further click after the first answer must add nothing. Without that rule the Cancel
        // row would collect { 0, 1 } instead of { 0 }.
        click (*findButton (*popUp, "Save"));

        EXPECT_EQ (answers, std::vector<int>{ code }) << text;
    }
}

TEST_F (SaveQuitPopUpTest, CancelIsGreyTextThatTurnsWhiteUnderThePointer)
{
    auto popUp = makePopUp (Context::Quitting);
    auto* cancel = findButton (*popUp, "Cancel");

    cancel->setState (juce::Button::buttonNormal);
    const auto normal = GuiTestSupport::snapshot (*cancel);
    cancel->setState (juce::Button::buttonOver);
    // The button paints text on a transparent ground. Laying it over the card colour first makes
    // the brightest channel measure the text as it appears in the dialog.
    const auto over = GuiTestSupport::flattenOn (GuiTestSupport::snapshot (*cancel), ColorProperties::deepBlue700);
    const auto flatNormal = GuiTestSupport::flattenOn (normal, ColorProperties::deepBlue700);

    // 0x96 is the grey of the text at rest, with a little room for antialiasing.
    EXPECT_NEAR (GuiTestSupport::brightestChannelIn (flatNormal, flatNormal.getBounds()), 0x96, 3);
    EXPECT_EQ (GuiTestSupport::brightestChannelIn (over, over.getBounds()), 0xff);
    // This uses the image before flattening, because only there does an unpainted corner stay
    // transparent.
    EXPECT_TRUE (GuiTestSupport::pixelIs (normal, 1, 1, juce::Colours::transparentBlack)) << "no plate";
}

TEST_F (SaveQuitPopUpTest, DiscardCardDarkensWhenPressedBrightensWhenHoveredDimsWhenDisabled)
{
    auto popUp = makePopUp (Context::Quitting);
    auto* discard = findButton (*popUp, "Quit without saving");

    // The second value is the card colour expected at (4, 20), near the left edge and halfway down
    // the 40 pixel high button. A tolerance of 1 allows for rounding in the blend.
    const std::pair<juce::Button::ButtonState, juce::uint32> states[] = {
        { juce::Button::buttonNormal, 0xff262945 },
        { juce::Button::buttonDown, 0xff22253e },
        { juce::Button::buttonOver, 0xff2e314c },
    };

    for (const auto& [state, card] : states)
    {
        discard->setState (state);
        const auto image = GuiTestSupport::snapshot (*discard);
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 4, 20, juce::Colour (card), 1)) << (int) state;
    }

    // The loop leaves the button hovered, so it is put back to normal; otherwise the two snapshots
    // would differ from the resting card colour assumed below.
    discard->setState (juce::Button::buttonNormal);
    const auto enabled = GuiTestSupport::snapshot (*discard);
    // Disabling the pop-up is enough, as a JUCE component counts as disabled when its parent is.
    popUp->setEnabled (false);
    const auto disabled = GuiTestSupport::snapshot (*discard);

    EXPECT_EQ (GuiTestSupport::brightestChannelIn (enabled, enabled.getBounds()), 0xff);
    // 0x45 is the blue channel of the resting card 0xff262945, its brightest. White at alpha 128
    // over it gives 69 + 186 * 128 / 255 = 162.
    EXPECT_NEAR (GuiTestSupport::brightestChannelIn (disabled, disabled.getBounds()), 0x45 + (0xff - 0x45) * 128 / 255, 4) << "icon and text at half opacity over the card";
}

TEST_F (SaveQuitPopUpTest, DrawsTheFramedCardForEachContext)
{
    const std::pair<Context, const char*> contexts[] = { { Context::Quitting, "quitting" }, { Context::NewProject, "new_project" }, { Context::OpeningProject, "opening_project" } };

    for (const auto& [context, name] : contexts)
    {
        auto popUp = makePopUp (context);
        const auto image = GuiTestSupport::snapshot (*popUp, name);

        // The four samples are chosen between the controls: x = 4 is in the frame, x = 30 is left
        // of the buttons that start at 96, and y = 90 lies between the question, which ends at 78,
        // and the save button at 104.
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 4, 127, ColorProperties::deepBlue500)) << "frame";
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 30, 127, ColorProperties::deepBlue700)) << "card";
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 30, 90, ColorProperties::deepBlue500)) << "separator";
        EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 0, 20, 420, 28 }), 200) << "heading";
    }
}
