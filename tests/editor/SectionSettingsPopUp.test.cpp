/*
 * Checks the card that edits one section: its layout, its part type choices, which controls are
 * enabled and what it reports. makeCard builds a card on a section owned by the test and routes
 * three callbacks into a Reports object, so a test works a control and then reads what was
 * recorded. The card is handed the section's address and the callbacks hold a reference to the
 * reports, so both have to outlive the card. The last test presents the card in a call-out box and
 * writes pictures of it.
 */
#include "editor/SectionSettingsPopUp.h"
#include "CallOutHost.h"

using namespace DialogTestSupport;

namespace
{
using Type = ScorePartType;

// Keeps the reported values in the order they arrive, so a test can check both that a report came
// and that no extra one did.
struct Reports
{
    std::vector<Type> types;
    std::vector<bool> themes;
    int reshuffles = 0;
};

/** The card for a section of the type, 300 x 246 as the page shows it, reporting into reports. */
std::unique_ptr<SectionSettingsPopUp> makeCard (SectionSettings& section, bool offerSonicLogo, Reports& reports)
{
    auto card = std::make_unique<SectionSettingsPopUp> (&section, offerSonicLogo);
    card->onPartTypeChanged = [&reports] (Type type)
    { reports.types.push_back (type); };
    card->onUseThemeChanged = [&reports] (bool on)
    { reports.themes.push_back (on); };
    card->onReshuffleClicked = [&reports]
    { ++reports.reshuffles; };
    // Setting the size makes JUCE lay out the children, so the bounds read by the tests exist from
    // here on.
    card->setSize (300, 246);
    return card;
}

SectionSettings sectionOf (Type type, bool usesTheme = false)
{
    SectionSettings section;
    section.timeMarker.type = type;
    section.timeMarker.usesTheme = usesTheme;
    return section;
}

std::vector<std::pair<int, juce::String>> itemsOf (juce::ComboBox& box)
{
    std::vector<std::pair<int, juce::String>> items;

    for (int i = 0; i < box.getNumItems(); ++i)
        items.emplace_back (box.getItemId (i), box.getItemText (i));

    return items;
}

// Returns the state of the theme toggle after checking that the icon and the reshuffle button
// share it. The three are expected to switch together; a mismatch fails the test here but still
// returns, so the caller's own check runs too.
bool controlsEnabled (SectionSettingsPopUp& card)
{
    const auto enabled = card.useThemeToggle->isEnabled();
    EXPECT_EQ (card.themeIcon->isEnabled(), enabled);
    EXPECT_EQ (card.reshuffleButton->isEnabled(), enabled);
    return enabled;
}

class SectionSettingsPopUpTest : public DialogTest
{
protected:
    Reports reports;
};
} // namespace

// The four rows are 40 high and start 62 apart (6, 68, 130, 192), with a margin of 16 on both
// sides: 300 - 2 * 16 = 268. The icon lies within the toggle's row, centred in height: 130 + (40 -
// 20) / 2 = 140.
TEST_F (SectionSettingsPopUpTest, layoutAtThePageSize)
{
    auto section = sectionOf (Type::Climax);
    auto card = makeCard (section, true, reports);

    EXPECT_EQ (findChild<juce::Label> (*card)->getText(), "Customize section");
    EXPECT_EQ (findChild<juce::Label> (*card)->getBounds(), juce::Rectangle<int> (16, 6, 268, 40));
    EXPECT_EQ (card->partTypeBox->getBounds(), juce::Rectangle<int> (16, 68, 268, 40));
    EXPECT_EQ (card->useThemeToggle->getBounds(), juce::Rectangle<int> (16, 130, 268, 40));
    EXPECT_EQ (card->reshuffleButton->getBounds(), juce::Rectangle<int> (16, 192, 268, 40));
    EXPECT_EQ (card->themeIcon->getBounds(), juce::Rectangle<int> (156, 140, 20, 20));
    EXPECT_EQ (card->useThemeToggle->getButtonText(), "Add Brand Melody");
    EXPECT_EQ (card->reshuffleButton->getButtonText(), "Reshuffle");
}

TEST_F (SectionSettingsPopUpTest, sonicLogoIsOfferedOnlyWithALogoSoundAndIdsStayTypePlusOne)
{
    const std::vector<std::pair<int, juce::String>> all{ { 1, "Start" }, { 2, "Build Up" }, { 3, "Climax" }, { 4, "Build Down" }, { 5, "Sonic Logo" }, { 6, "Silence" } };
    auto withoutLogo = all;
    // Removes the entry at index 4, Sonic Logo. Silence keeps id 6 instead of moving up to 5,
    // because an id follows from the type and not from the position in the list.
    withoutLogo.erase (withoutLogo.begin() + 4);

    auto section = sectionOf (Type::Start);
    EXPECT_EQ (itemsOf (*makeCard (section, true, reports)->partTypeBox), all);
    EXPECT_EQ (itemsOf (*makeCard (section, false, reports)->partTypeBox), withoutLogo);
}

TEST_F (SectionSettingsPopUpTest, opensOnTheSectionsTypeAndBrandMelody)
{
    struct Case
    {
        const char* name;
        Type type;
        bool usesTheme;
        bool offerSonicLogo;
        int selectedId;
        bool enabled;
    };

    // The last case has a type the box doesn't list: nothing is selected (id 0), the text is
    // empty, and the controls stay enabled although the section's type is still SonicLogo.
    const Case cases[] = {
        { "Climax with the melody", Type::Climax, true, true, 3, true },
        { "Silence", Type::Silence, false, false, 6, true },
        { "Sonic Logo of a package with a logo", Type::SonicLogo, false, true, 5, false },
        { "Sonic Logo of a package without one", Type::SonicLogo, false, false, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto section = sectionOf (c.type, c.usesTheme);
        auto card = makeCard (section, c.offerSonicLogo, reports);

        EXPECT_EQ (card->partTypeBox->getSelectedId(), c.selectedId);
        EXPECT_EQ (card->partTypeBox->getText().isEmpty(), c.selectedId == 0);
        EXPECT_EQ (card->useThemeToggle->getToggleState(), c.usesTheme);
        EXPECT_EQ (controlsEnabled (*card), c.enabled);
    }

    EXPECT_TRUE (reports.types.empty()) << "opening reports nothing";
    EXPECT_TRUE (reports.themes.empty());
}

TEST_F (SectionSettingsPopUpTest, choicesAreReportedAndTheSectionIsLeftToTheHost)
{
    auto section = sectionOf (Type::Climax, false);
    auto card = makeCard (section, true, reports);
    auto& box = *card->partTypeBox;

    // The synchronous notification runs the card's handler before setSelectedId returns, so the
    // next line can check the controls without running the message loop.
    box.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_FALSE (controlsEnabled (*card)) << "a sonic logo takes no melody and no reshuffle";
    box.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_TRUE (controlsEnabled (*card));
    box.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (reports.types, (std::vector<Type>{ Type::SonicLogo, Type::Silence })) << "the item already chosen reports nothing";

    click (*card->useThemeToggle);
    click (*card->useThemeToggle);
    EXPECT_EQ (reports.themes, (std::vector<bool>{ true, false }));

    click (*card->reshuffleButton);
    EXPECT_EQ (reports.reshuffles, 1);

    // The card was given a pointer to the section, yet after all these choices the section still
    // holds its starting values: applying a choice is up to whoever receives the callbacks.
    EXPECT_EQ (section.timeMarker.type, Type::Climax);
    EXPECT_FALSE (section.timeMarker.usesTheme);
}

TEST_F (SectionSettingsPopUpTest, galleryInACallOutBoxWithItsPartTypeMenu)
{
    CallOutHost host;
    juce::TextButton sectionBlock ("Climax");
    host.addAndMakeVisible (sectionBlock);
    sectionBlock.setBounds (400, 640, 200, 60);

    for (const auto& [name, type, usesTheme] : { std::tuple ("climax", Type::Climax, true), std::tuple ("sonic_logo", Type::SonicLogo, false) })
    {
        auto section = sectionOf (type, usesTheme);
        auto card = makeCard (section, true, reports);
        // Ownership of the card moves to the host on the next line, so the plain pointer is taken
        // first to reach the part type box later.
        auto* shown = card.get();
        auto& box = host.present (std::move (card), sectionBlock, 246);
        flushMessages();

        GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (box), ColorProperties::pageBackgroundColor), name);

        if (type == Type::Climax)
        {
            shown->partTypeBox->showPopup();
            flushMessages();
            auto* menu = GuiTestSupport::findDesktopComponent ([] (juce::Component& c)
                { return c.getName() == "menu"; });
            ASSERT_NE (menu, nullptr);
            GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (*menu), ColorProperties::pageBackgroundColor), "part_type_menu");
            juce::PopupMenu::dismissAllActiveMenus();
            flushMessages();
        }

        // The card was given the address of section, which goes out of scope at the end of this
        // pass, so the loop waits until the host has no open box before it goes on.
        host.closeOpenBox();
        ASSERT_TRUE (GuiTestSupport::runUntil ([&host]
            { return host.getOpenBox() == nullptr; }));
    }
}
