/*
 * Checks how the mark beside a combo box's text is chosen and painted. The first two tests fill
 * the fixture's box, change its selection or its text, and compare the resource name that
 * getIconResourceName derives from the box. The last one has drawComboBox paint into an image and
 * samples pixels.
 */
#include "ui/PresetComboBoxLookAndFeel.h"

#include "ui/ColorProperties.h"

#include "GuiTestSupport.h"

using namespace GuiTestSupport;

namespace
{
class PresetComboBoxLookAndFeelTest : public GuiTest
{
protected:
    /** Items as the section pop-up builds them: id = part type + 1, optionally without "Sonic Logo". */
    void fill (bool withSonicLogo)
    {
        // The case loop refills the same box, and JUCE needs item ids to be unique within a box,
        // so the old items must go first.
        box.clear (juce::dontSendNotification);
        const char* names[] = { "Start", "Build Up", "Climax", "Build Down", "Sonic Logo", "Silence" };

        // Ids start at 1 because JUCE reserves 0 for "nothing selected". When type 4 is skipped,
        // "Silence" moves up to index 4 but keeps id 6.
        for (int type = 0; type < 6; ++type)
            if (withSonicLogo || type != 4)
                box.addItem (names[type], type + 1);
    }

    juce::ComboBox box;
};
} // namespace

TEST_F (PresetComboBoxLookAndFeelTest, MarkFollowsTheSelectedIdNotThePosition)
{
    struct Case
    {
        bool withSonicLogo;
        int selectedId;
        const char* expected;
    };

    const Case cases[] = {
        { true, 1, "preset_start_svg" },
        { true, 2, "preset_build_up_svg" },
        { true, 3, "preset_climax_svg" },
        { true, 4, "preset_build_down_svg" },
        { true, 5, "preset_sonic_logo_svg" },
        { true, 6, "blank_svg" },
        { false, 6, "blank_svg" },
        { false, 4, "preset_build_down_svg" },
        { true, 0, "blank_svg" },
    };

    for (const auto& c : cases)
    {
        fill (c.withSonicLogo);
        box.setSelectedId (c.selectedId, juce::dontSendNotification);
        EXPECT_STREQ (PresetComboBoxLookAndFeel::getIconResourceName (box), c.expected)
            << c.selectedId << (c.withSonicLogo ? "" : " without Sonic Logo");
    }
}

TEST_F (PresetComboBoxLookAndFeelTest, TextOtherThanTheSelectedItemsShowsTheBlankMark)
{
    fill (true);
    box.setSelectedId (3, juce::dontSendNotification);
    // The label inside the box is written directly, so the text no longer equals that of item 3,
    // "Climax", although that item was selected.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    label->setText ("Custom", juce::dontSendNotification);

    EXPECT_STREQ (PresetComboBoxLookAndFeel::getIconResourceName (box), "blank_svg");
}

TEST_F (PresetComboBoxLookAndFeelTest, DrawsTheMarkAtTheLeftOfTheBox)
{
    PresetComboBoxLookAndFeel lookAndFeel;
    fill (true);
    box.setSelectedId (3, juce::dontSendNotification);
    box.setBounds (0, 0, 220, 40);

    const auto image = paintImage (220, 40, [&] (juce::Graphics& g)
        { lookAndFeel.drawComboBox (g, 220, 40, false, 0, 0, 220, 40, box); });

    // The climax tile (orange) fills the square (6, 6, 28, 28).
    EXPECT_TRUE (pixelIs (image, 9, 20, ColorProperties::mdColorOrange, 3));
    // x = 3 lies left of the tile, which starts at 6, so the box background must show there.
    EXPECT_TRUE (pixelIs (image, 3, 20, ColorProperties::backgroundColor));
    EXPECT_GT (brightestChannelIn (image, { 41, 10, 60, 20 }), 200) << "text after the mark";
}
