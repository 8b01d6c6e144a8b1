// The gallery: every control and state of the interface foundation, rendered to PNG files under
// <build>/gallery/GalleryTest for a human look, with pixel checks at the places the design fixes.
// Needs the X display: windows, pop-up menus and keyboard focus are real.

#include "ui/ColorProperties.h"
#include "ui/CustomLookAndFeel.h"
#include "ui/DesignProperties.h"
#include "ui/DownloadSpeedLabel.h"
#include "ui/FlashOverlay.h"
#include "ui/IconButtonLookAndFeel.h"
#include "ui/LoginCard.h"
#include "ui/LoginTextEditorLookAndFeel.h"
#include "ui/MediaButtonLookAndFeel.h"
#include "ui/MenuBarLookAndFeel.h"
#include "ui/PlayButtonLookAndFeel.h"
#include "ui/PopUpBase.h"
#include "ui/PresetComboBoxLookAndFeel.h"
#include "ui/ResourceIcon.h"
#include "ui/SearchBarLookAndFeel.h"
#include "ui/SpeakerButtonLookAndFeel.h"
#include "ui/StopButtonLookAndFeel.h"
#include "ui/TagLabel.h"
#include "ui/VolumeSliderLookAndFeel.h"

#include "GuiTestSupport.h"

#include <deque>

using namespace GuiTestSupport;
using DesignProperties::FontType;

namespace
{
// The two tables run in parallel and are indexed by part type, so a new type needs an entry at the
// same place in both, as well as a higher count in the loops that run to 6.
const char* const partTypeNames[] = { "Start", "Build Up", "Climax", "Build Down", "Sonic Logo", "Silence" };
const char* const partTypeIcons[] = { "preset_start_svg", "preset_build_up_svg", "preset_climax_svg", "preset_build_down_svg", "preset_sonic_logo_svg", "blank_svg" };

/** Items of the section-type box as its host builds them: id = part type + 1, with the mark. */
void addPartTypeItems (juce::ComboBox& box)
{
    // Item ids start at 1 because a combo box uses 0 for no selection.
    for (int type = 0; type < 6; ++type)
    {
        juce::PopupMenu::Item item (partTypeNames[type]);
        item.itemID = type + 1;
        item.image = ResourceIcon::createDrawable (partTypeIcons[type]);
        // Added through the root menu because the box's own addItem takes a text and an id but no
        // image.
        box.getRootMenu()->addItem (std::move (item));
    }
}

/** A component whose look is whatever the function paints (for states only a mouse can reach). */
struct Painted : juce::Component
{
    // Must be set before the component is first painted, since calling an empty std::function
    // throws.
    std::function<void (juce::Graphics&)> painter;
    void paint (juce::Graphics& g) override { painter (g); }
};

/** A dark page holding every control of the foundation in every state, one row per kind. */
class GalleryBoard : public juce::Component
{
public:
    // The board's own look is set first and is inherited by the controls that are placed without
    // one. The build functions then create the controls row by row from top to bottom.
    GalleryBoard()
    {
        setLookAndFeel (&look);
        setSize (1280, 940);
        buildButtons();
        buildEditingButtons();
        buildBoxesAndSliders();
        buildFields();
        buildWidgets();
    }

    // The look is a member and dies before the juce::Component base class does, so the board must
    // let go of it here. The controls are released from theirs for the same reason, before any
    // look goes.
    ~GalleryBoard() override
    {
        for (auto& c : owned)
            c->setLookAndFeel (nullptr);

        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (ColorProperties::pageBackgroundColor);
        g.setFont (DesignProperties::getFont (FontType::Headline));
        g.setColour (ColorProperties::white);
        g.drawText ("Melodrift controls", 24, 12, 800, 48, juce::Justification::left);

        g.setFont (DesignProperties::getFont (FontType::Subtitle));
        // Titles sit in a 180-pixel column starting at x 24, which keeps them clear of the
        // controls, whose rows begin at x 220.
        for (const auto& [y, title] : rowTitles)
        {
            g.setColour (ColorProperties::titleTextColor);
            g.drawText (title, 24, y, 180, 40, juce::Justification::centredLeft);
        }

        g.setFont (DesignProperties::getFont (FontType::Caption));
        // A caption starts 4 pixels below its control and gets at least 90 pixels, so the text
        // under a 32-pixel button is not cut to that width.
        for (const auto& [area, caption] : captions)
        {
            g.setColour (ColorProperties::grey.withAlpha (0.8f));
            g.drawText (caption, area.getX(), area.getBottom() + 4, juce::jmax (area.getWidth(), 90), 14, juce::Justification::left);
        }
    }

    // Takes ownership of a control, shows it at the given place and records its caption. The
    // returned reference stays valid as long as the board, because growing the vector moves the
    // pointers and not the controls. A null look means the control inherits the board's.
    template <typename ComponentType>
    ComponentType& place (std::unique_ptr<ComponentType> component, juce::Rectangle<int> area, const juce::String& caption, juce::LookAndFeel* controlLook = nullptr)
    {
        // Taken before the pointer is moved into the list, after which component is empty.
        auto& c = *component;
        c.setLookAndFeel (controlLook);
        c.setBounds (area);
        addAndMakeVisible (c);
        captions.push_back ({ area, caption });
        owned.push_back (std::move (component));
        return c;
    }

    // Records the title only; the controls of that row are placed by the caller with their own
    // coordinates.
    void row (int y, const juce::String& title) { rowTitles.push_back ({ y, title }); }

    CustomLookAndFeel look;
    IconButtonLookAndFeel iconLook;
    MediaButtonLookAndFeel mediaLook;
    // Each of these buttons needs a look of its own, because muted and playing are stored in the
    // look. The buttons keep pointers to them, and a deque does not move its elements when one is
    // added at the end, as a vector could.
    std::deque<SpeakerButtonLookAndFeel> speakerLooks;
    std::deque<PlayButtonLookAndFeel> playLooks;
    StopButtonLookAndFeel stopLook;
    PresetComboBoxLookAndFeel presetLook;
    VolumeSliderLookAndFeel volumeLook;
    // Two objects of one class, because the comment field changes the icon and the corner size,
    // which would otherwise alter the search fields too.
    SearchBarLookAndFeel searchLook, commentLook;
    LoginTextEditorLookAndFeel loginLook;

    // Plain pointers to controls the test acts on later; the list of owned components keeps them
    // alive.
    juce::TextEditor* searchField = nullptr;
    juce::TextEditor* focusedLoginField = nullptr;
    FlashOverlay* flash = nullptr;

private:
    void buildButtons()
    {
        // The disabled entry uses the normal state, and the loop turns the button off by its
        // index, 3. That button must keep its place at the end of the table.
        const std::pair<const char*, juce::Button::ButtonState> states[] = {
            { "normal", juce::Button::buttonNormal }, { "hover", juce::Button::buttonOver }, { "down", juce::Button::buttonDown }, { "disabled", juce::Button::buttonNormal }
        };

        row (80, "Text buttons");
        for (int i = 0; i < 4; ++i)
        {
            auto& b = place (std::make_unique<juce::TextButton> ("Save"), { 220 + i * 160, 80, 140, 40 }, states[i].first);
            b.setState (states[i].second);
            b.setEnabled (i != 3);
        }

        row (150, "Switches");
        // The lowest bit of i gives on or off and the upper half is disabled, so the order is off,
        // on, off disabled, on disabled.
        for (int i = 0; i < 4; ++i)
        {
            auto& t = place (std::make_unique<juce::ToggleButton> ("Brand melody"), { 220 + i * 180, 158, 160, 24 }, juce::String (i % 2 == 1 ? "on" : "off") + (i >= 2 ? ", disabled" : ""));
            t.setToggleState (i % 2 == 1, juce::dontSendNotification);
            t.setEnabled (i < 2);
        }

        row (210, "Drawable buttons");
        // One button's content, caption and state. A null icon means text only, an empty text
        // means icon only, and flat asks for a colour of the button's own instead of the default.
        struct Drawn
        {
            const char* text;
            const char* icon;
            const char* caption;
            juce::Button::ButtonState state;
            bool iconOnRight, flat, enabled;
        };

        const Drawn drawn[] = {
            { "Continue", nullptr, "text only", juce::Button::buttonNormal, false, false, true },
            { "Preview", "play_svg", "icon and text", juce::Button::buttonNormal, false, false, true },
            { "", "play_svg", "icon only", juce::Button::buttonNormal, false, false, true },
            { "Next", "play_svg", "icon on the right", juce::Button::buttonNormal, true, false, true },
            { "Discard", nullptr, "own colour (flat)", juce::Button::buttonNormal, false, true, true },
            { "Preview", "play_svg", "hover", juce::Button::buttonOver, false, false, true },
            { "Preview", "play_svg", "down", juce::Button::buttonDown, false, false, true },
            { "Preview", "play_svg", "disabled", juce::Button::buttonNormal, false, false, false },
        };

        for (int i = 0; i < 8; ++i)
        {
            // The buttons are 118 wide at steps of 130, so the eighth ends at 220 + 7 * 130 + 118
            // = 1248, inside the board's 1280.
            const auto& d = drawn[i];
            auto button = std::make_unique<juce::DrawableButton> (d.text, juce::DrawableButton::ImageFitted);
            button->setButtonText (d.text);

            if (d.icon != nullptr)
            {
                auto icon = ResourceIcon::createDrawable (d.icon);
                // The button makes its own copies of the images, so the local drawable may go at
                // the end of this block.
                button->setImages (icon.get());
            }

            auto& b = place (std::move (button), { 220 + i * 130, 210, 118, 40 }, d.caption);
            // Handed over as a component property, since a DrawableButton has no setting for the
            // icon's side.
            b.getProperties().set ("iconOnRight", d.iconOnRight);

            // The colour is set only on the flat button, so on the others the look finds no colour
            // specified on the button itself.
            if (d.flat)
                b.setColour (juce::DrawableButton::backgroundColourId, ColorProperties::highlightedItemColor);

            b.setState (d.state);
            b.setEnabled (d.enabled);
        }
    }

    void buildEditingButtons()
    {
        row (284, "Editing page");
        // Shared by the loops below with three entries, so any fourth variant has to pick its
        // index or state separately.
        const juce::Button::ButtonState states[] = { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown };
        const char* stateNames[] = { "normal", "hover", "down" };

        for (int i = 0; i < 3; ++i)
        {
            auto button = std::make_unique<juce::DrawableButton> ("camera", juce::DrawableButton::ImageFitted);
            // The middle button also shows the second icon, so both appear without an extra
            // button.
            auto icon = ResourceIcon::createDrawable (i == 1 ? "pictures_svg" : "camera_svg");
            button->setImages (icon.get());
            // An indent of 12 on each side leaves 24 pixels of the 48 for the icon.
            button->setEdgeIndent (12);
            place (std::move (button), { 220 + i * 60, 280, 48, 48 }, stateNames[i], &iconLook).setState (states[i]);
        }

        for (int i = 0; i < 4; ++i)
        {
            auto& b = place (std::make_unique<juce::TextButton> ("Choose a video"), { 420 + i * 230, 284, i == 3 ? 44 : 210, 40 }, i == 3 ? "narrow" : stateNames[i], &mediaLook);
            // The fourth button is the narrow variant. It is given the normal state directly
            // because states has no entry at index 3.
            b.setState (i == 3 ? juce::Button::buttonNormal : states[i]);
        }

        row (354, "Transport");
        // Two groups of four, first with a plate and then bare. The fourth of each group is muted
        // and uses state 0, so i = 7 is the bare muted one.
        for (int i = 0; i < 8; ++i)
        {
            // The reference stays good while later looks are added, so the button placed below can
            // keep pointing at it.
            auto& speakerLook = speakerLooks.emplace_back();
            speakerLook.hasBackground = i < 4;
            speakerLook.isMuted = i % 4 == 3;
            const auto caption = juce::String (i < 4 ? "plate " : "bare ") + (i % 4 == 3 ? "muted" : stateNames[i % 4]);
            place (std::make_unique<juce::DrawableButton> ("volume", juce::DrawableButton::ImageFitted),
                { 220 + i * 56, 358, 32, 32 },
                caption,
                &speakerLook)
                .setState (states[i % 4 == 3 ? 0 : i % 4]);
        }

        for (int i = 0; i < 3; ++i)
        {
            auto& playLook = playLooks.emplace_back();
            // The third button shows the playing look in the normal state; the first two show the
            // paused look in normal and hover.
            playLook.isPlaying = i == 2;
            place (std::make_unique<juce::DrawableButton> ("play", juce::DrawableButton::ImageFitted),
                { 690 + i * 64, 354, 48, 40 },
                i == 2 ? "playing" : stateNames[i],
                &playLook)
                .setState (states[i == 2 ? 0 : i]);
        }

        // The three can share one look, as only the button's state differs between them.
        for (int i = 0; i < 3; ++i)
            place (std::make_unique<juce::DrawableButton> ("stop", juce::DrawableButton::ImageFitted),
                { 900 + i * 64, 354, 48, 40 },
                juce::String ("stop ") + stateNames[i],
                &stopLook)
                .setState (states[i]);
    }

    void buildBoxesAndSliders()
    {
        row (424, "Combo boxes");
        auto& plain = place (std::make_unique<juce::ComboBox>(), { 220, 424, 180, 40 }, "closed");
        plain.addItemList ({ "Climax", "Build Up" }, 1);
        plain.setSelectedId (1, juce::dontSendNotification);

        // A held-down combo box would need a real mouse press, so the look's drawing function is
        // called directly with the pressed flag. The painter refers to the plain box, which the
        // board owns as well.
        auto& down = place (std::make_unique<Painted>(), { 420, 424, 180, 40 }, "button down");
        down.painter = [this, &plain] (juce::Graphics& g)
        { look.drawComboBox (g, 180, 40, true, 0, 0, 180, 40, plain); };

        for (int type = 0; type < 6; ++type)
        {
            // Three columns and two rows: type 4 lands in column 1 of row 1, at x 820 and y 488.
            auto& box = place (std::make_unique<juce::ComboBox>(), { 620 + (type % 3) * 200, 424 + (type / 3) * 64, 180, 40 }, partTypeNames[type], &presetLook);
            addPartTypeItems (box);
            // Works only after the items exist, and uses the same id rule of part type plus one.
            box.setSelectedId (type + 1, juce::dontSendNotification);
        }

        row (560, "Sliders");
        auto& timeline = place (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
            { 220, 556, 420, 48 },
            "time slider");
        // The range is set before the value, because a slider limits its value to the range it has
        // at that moment.
        timeline.setRange (0.0, 185.4);
        timeline.setValue (75.5);

        auto& volume = place (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
            { 680, 564, 220, 30 },
            "volume",
            &volumeLook);
        volume.setRange (0.0, 1.0);
        // At 0.7 the level ends roughly 150 pixels into the 220-pixel control, so the probe at x
        // 700 falls on the level and the one at x 880 on the empty track.
        volume.setValue (0.7);
    }

    void buildFields()
    {
        row (634, "Text fields");
        // Left without text here; the test types into it, so the typing itself is exercised too.
        searchField = &place (std::make_unique<juce::TextEditor> ("search"), { 220, 634, 260, 40 }, "search (typed)", &searchLook);
        // The left indent of 40 keeps the text clear of the icon, which the comment field does
        // without.
        searchField->setIndents (40, 12);
        searchField->setFont (DesignProperties::getFont (FontType::Control));

        auto& empty = place (std::make_unique<juce::TextEditor> ("search"), { 500, 634, 200, 40 }, "search (empty)", &searchLook);
        empty.setTextToShowWhenEmpty ("Search", ColorProperties::grey);
        empty.setIndents (40, 12);

        // Configured before the comment field is placed, so the field is never laid out with the
        // icon or the other corner size.
        commentLook.showIcon = false;
        commentLook.cornerSize = 8.0f;
        auto& comment = place (std::make_unique<juce::TextEditor> ("comment"), { 720, 626, 200, 56 }, "comment", &commentLook);
        comment.setMultiLine (true);
        comment.setTextToShowWhenEmpty ("Describe the issue...", ColorProperties::white.withAlpha ((juce::uint8) 0x80));

        // Both fields have the same text and look; the second is remembered so the test can give
        // it the focus and compare the outlines.
        for (int i = 0; i < 2; ++i)
        {
            auto& login = place (std::make_unique<juce::TextEditor> ("mail"), { 940 + i * 170, 634, 150, 40 }, i == 0 ? "login" : "login, focused", &loginLook);
            login.setText ("ana@example.com");
            login.setIndents (12, 12);
            if (i == 1)
                focusedLoginField = &login;
        }
    }

    void buildWidgets()
    {
        row (720, "Tags and status");
        // Text, colour and whether the chip is selected. The last colour has an alpha of zero,
        // which covers a tag without a visible colour of its own.
        const std::tuple<const char*, juce::Colour, bool> tags[] = {
            { "Rock", ColorProperties::mdColorBlue, false },
            { "Pop", ColorProperties::mdColorGreen, true },
            { "Ambient", ColorProperties::mdColorOrange, false },
            { "Chill", juce::Colour (0x00ffffff), false },
        };

        // The chips differ in width, so each starts 12 pixels after the end of the one before it.
        int x = 220;
        for (const auto& [text, colour, selected] : tags)
        {
            auto chip = std::make_unique<TagLabel>();
            chip->setTag (text, colour);
            chip->setSelected (selected);
            // Read after the text is set and before the chip is moved away, since the pointer is
            // empty after that.
            const auto width = chip->preferredWidth;
            place (std::move (chip), { x, 722, width, 30 }, selected ? "selected" : "tag");
            x += width + 12;
        }

        auto& speed = place (std::make_unique<DownloadSpeedLabel>(), { 620, 726, 300, 20 }, "download line");
        // The texts are written straight into the label, so the row can be drawn without a
        // download running.
        speed.minutesText = "3";
        speed.speedText = "1.25";

        row (800, "Login card, flash");
        place (std::make_unique<LoginCard>(), { 220, 790, 300, 110 }, "login card");

        auto& flashed = place (std::make_unique<LoginCard>(), { 560, 790, 300, 110 }, "flash over a card");
        juce::ignoreUnused (flashed);
        // Placed after the card and with the same bounds, so it lies on top of it. Its caption is
        // left blank because the card's is already drawn at that place.
        flash = &place (std::make_unique<FlashOverlay>(), { 560, 790, 300, 110 }, "");
        // Starts a fade that runs on the real clock; the test sets a fixed alpha before it takes
        // the picture.
        flash->flash (500.0f);
    }

    // Declared after the looks, so the controls are destroyed before the looks they were drawn
    // with.
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::pair<int, juce::String>> rowTitles;
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
};

class GalleryTest : public DesktopTest
{
};

// A point, the colour expected there and the difference allowed per comparison. The label is
// printed on failure, since the coordinates say little by themselves.
struct Probe
{
    const char* what;
    int x, y;
    juce::Colour colour;
    int tolerance = 2;
};

void expectProbes (const juce::Image& image, std::initializer_list<Probe> probes)
{
    // Uses expectations and not assertions, so one wrong colour does not hide the results of the
    // probes after it.
    for (const auto& p : probes)
        EXPECT_TRUE (pixelIs (image, p.x, p.y, p.colour, p.tolerance)) << p.what;
}

/** The first open pop-up menu window on the desktop. */
juce::Component* findMenuWindow()
{
    // Asks for a showing component too, so a menu that still exists but is already hidden does not
    // count as open.
    return findDesktopComponent ([] (juce::Component& c)
        { return c.getName() == "menu" && c.isShowing(); });
}
} // namespace

//==============================================================================
TEST_F (GalleryTest, EveryControlInEveryState)
{
    GalleryBoard board;
    // The board has to be a real window for keyboard focus to work. Declared after the board, this
    // is destroyed first and so acts while the board still exists.
    ScopedOnDesktop shown (board);

    // Typed as X11 delivers keys: lower-case key codes; Shift gives the capital.
    board.searchField->grabKeyboardFocus();
    for (const auto key : { x11KeyPress ('m', juce::ModifierKeys::shiftModifier), x11KeyPress ('e'), x11KeyPress ('l'), x11KeyPress ('o') })
        board.searchField->keyPressed (key);
    // Confirms that the lower-case key with Shift became a capital and that the others stayed
    // small.
    EXPECT_EQ (board.searchField->getText(), "Melo");

    // Only one component can have the focus, so the login field gets it last, after the typing is
    // done, and is the one drawn with the focused outline.
    board.focusedLoginField->grabKeyboardFocus();
    // The display grants focus asynchronously, so the message loop must run before the picture is
    // taken.
    ASSERT_TRUE (runUntil ([&]
        { return board.focusedLoginField->hasKeyboardFocus (true); }));
    // The wait above also let the flash's timer run for an unknown time. Fixing the alpha here,
    // right before the snapshot, makes the last probe's mix of one quarter white repeatable.
    board.flash->alpha = 0.25f;

    const auto image = snapshot (board, "board");

    const auto page = ColorProperties::pageBackgroundColor;
    // The coordinates follow from the areas given to place. The hovered text button starts at x
    // 380, so (390, 100) is 10 pixels in and halfway down. Points at y 249 are the last pixel row
    // of buttons that start at 210 and are 40 high, where a gradient reaches its end colour.
    // Moving a control means moving its probes.
    expectProbes (image, {
                             { "text button", 230, 100, juce::Colour (0xff262945) },
                             { "text button hover", 390, 100, juce::Colour (0xff2e314c) },
                             { "text button down", 550, 100, juce::Colour (0xff22253e) },
                             { "text button disabled keeps its plate", 710, 100, juce::Colour (0xff262945) },
                             { "text button corner", 220, 80, page },
                             { "switch off has an empty track", 244, 170, page },
                             { "switch on fill", 405, 170, ColorProperties::electricBlue },
                             { "switch knob off", 230, 170, ColorProperties::white },
                             { "switch knob on", 422, 170, ColorProperties::white },
                             { "drawable gradient bottom", 230, 249, juce::Colour (0xff3339ec), 4 },
                             { "drawable flat", 750, 230, ColorProperties::highlightedItemColor },
                             { "drawable hover bottom", 880, 249, juce::Colour (0xff4247ed), 4 },
                             { "drawable down bottom", 1010, 249, juce::Colour (0xff2e33d6), 4 },
                             { "icon button", 224, 304, ColorProperties::itemColor },
                             { "icon button hover", 284, 304, ColorProperties::highlightedItemColor },
                             { "icon button down", 344, 304, ColorProperties::itemDownColor },
                             { "media frame", 520, 284, ColorProperties::highlightedItemColor },
                             { "media plate", 426, 304, ColorProperties::backgroundColor },
                             { "media hover", 656, 304, ColorProperties::itemColor },
                             { "media down", 886, 304, juce::Colour (0xff141523) },
                             { "speaker plate", 236, 360, ColorProperties::highlightedItemColor },
                             { "speaker plate hover", 292, 360, juce::Colour (0xff4d4f66) },
                             { "speaker plate down", 348, 360, ColorProperties::itemColor },
                             { "play plate", 694, 374, ColorProperties::itemColor },
                             { "play icon", 714, 374, ColorProperties::white },
                             { "stop square", 924, 374, ColorProperties::white },
                             { "stop down plate", 1032, 374, ColorProperties::itemDownColor },
                             { "combo rim", 310, 424, ColorProperties::highlightedItemColor },
                             { "combo body", 230, 428, ColorProperties::backgroundColor },
                             { "combo down body", 430, 428, juce::Colour (0xff141523) },
                             { "start mark", 630, 444, ColorProperties::mdColorPink, 3 },
                             { "build-up mark", 830, 444, ColorProperties::mdColorAqua, 3 },
                             { "climax mark", 1030, 444, ColorProperties::mdColorOrange, 3 },
                             { "silence shows no mark", 1030, 508, ColorProperties::backgroundColor },
                             { "slider track", 300, 580, ColorProperties::itemColor },
                             { "volume level", 700, 579, ColorProperties::white },
                             { "volume track", 880, 579, juce::Colours::grey },
                             { "search background", 350, 654, ColorProperties::deepBlue900 },
                             { "login outline", 1000, 634, ColorProperties::highlightedItemColor },
                             { "focused login outline", 1170, 634, juce::Colour (0xff393c55) },
                             { "chip fill (blue, darkened)", 226, 737, juce::Colour (0xff371e9e) },
                             { "login card", 240, 840, ColorProperties::itemColor },
                             { "flash over a card", 580, 840, ColorProperties::itemColor.interpolatedWith (ColorProperties::white, 0.25f), 3 },
                         });
}

TEST_F (GalleryTest, InWindowMenuBarWithItsMenuOpen)
{
    // Gives the same menu for each of the names, as the test opens the first one only.
    struct Model : juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "File", "Edit", "Transport", "Snapshots", "Export", "Help" }; }

        juce::PopupMenu getMenuForIndex (int, const juce::String&) override
        {
            juce::PopupMenu recent;
            recent.addItem (20, "Trailer.mdrz");
            juce::PopupMenu menu;
            menu.addItem (1, "New project");
            menu.addItem (2, "Open...");
            menu.addSubMenu ("Open recent", recent);
            menu.addSeparator();
            menu.addItem (3, "Save");
            // The false makes this item disabled, so the picture shows that state as well.
            menu.addItem (4, "Save as...", false);
            menu.addSeparator();
            menu.addItem (5, "Quit");
            return menu;
        }

        // Nothing is chosen in this test; the menu is dismissed, so there is no command to carry
        // out.
        void menuItemSelected (int, int) override {}
    } model;

    CustomLookAndFeel look;
    MenuBarLookAndFeel menuLook;
    juce::Component window;
    window.setLookAndFeel (&look);
    window.setSize (640, 360);
    juce::MenuBarComponent bar (&model);
    bar.setLookAndFeel (&menuLook);
    // The height comes from the look, and the check further down fixes it at 32.
    bar.setBounds (0, 0, 640, menuLook.getDefaultMenuBarHeight());
    window.addAndMakeVisible (bar);
    ScopedOnDesktop shown (window);

    // Taken before the menu opens, because the open item gets a plate of another colour.
    const auto closed = snapshot (bar, "menu-bar");
    expectProbes (closed, {
                              { "bar background", 5, 16, ColorProperties::deepBlue700 },
                              { "bar 32 high", 300, 31, ColorProperties::deepBlue700 },
                          });
    EXPECT_EQ (bar.getHeight(), 32);
    // The area runs from x 74 to 148, where the second name must leave near-white pixels.
    EXPECT_GT (brightestChannelIn (closed, { 74, 8, 74, 16 }), 200) << "second item is 74 wide";

    bar.showMenu (0);
    auto* menu = findMenuWindow();
    // The menu window may not be showing yet, so the search is repeated while messages run. The
    // assertion guards the uses of menu below.
    ASSERT_TRUE (runUntil ([&]
        { return (menu = findMenuWindow()) != nullptr; }));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)); // highlights "New project"

    // The bar is drawn again while its menu is open, to catch the plate under the first name.
    const auto open = snapshot (bar);
    expectProbes (open, { { "open item plate", 5, 16, ColorProperties::deepBlue500 } });

    const auto menuImage = snapshot (*menu, "menu-bar-popup");
    // The menu is a desktop window of its own and missing from the bar's picture, so its place in
    // the combined image is found from the screen positions.
    const auto offset = menu->getScreenPosition() - window.getScreenPosition();
    const auto composite = paintImage (640, 360, [&] (juce::Graphics& g)
        {
        g.fillAll (ColorProperties::pageBackgroundColor);
        g.drawImageAt (open, 0, 0);
        g.drawImageAt (menuImage, offset.x, offset.y); });
    writePng (composite, "menu-bar-open");

    // Items: the first at the top (30 high, inset 3), separators 6 high. Without a compositor the
    // window is opaque and the margin takes the page colour.
    const auto border = menuLook.getPopupMenuBorderSize();
    // The colour expected behind the panel: fully transparent where the desktop supports it,
    // otherwise the background colour. The panel probe lays its nearly opaque colour over this, so
    // both kinds of display are covered.
    const auto ground = juce::Desktop::canUseSemiTransparentWindows() ? juce::Colour() : ColorProperties::backgroundColor;
    // Items are 30 high, so border + 15 is the middle of the first and border + 45 the middle of
    // the second, which is not highlighted.
    expectProbes (menuImage, {
                                 { "highlighted item", 100, border + 15, ColorProperties::electricBlue },
                                 { "panel", 100, border + 45, ground.overlaidWith (ColorProperties::deepBlue500.withAlpha ((juce::uint8) 0xf2)) },
                                 { "margin", 1, 40, ground },
                             });

    // The menu is drawn with looks that are locals of this test, so it is closed and waited for
    // before they go out of scope.
    juce::PopupMenu::dismissAllActiveMenus();
    runUntil ([]
        { return findMenuWindow() == nullptr; });
    bar.setLookAndFeel (nullptr);
    window.setLookAndFeel (nullptr);
}

TEST_F (GalleryTest, SectionTypeListWithItsMarks)
{
    CustomLookAndFeel look;
    PresetComboBoxLookAndFeel presetLook;
    juce::Component window;
    window.setLookAndFeel (&look);
    window.setSize (400, 400);
    juce::ComboBox box;
    box.setLookAndFeel (&presetLook);
    addPartTypeItems (box);
    // Id 2 is the second item, "Build Up", which the list is expected to show highlighted when it
    // opens.
    box.setSelectedId (2, juce::dontSendNotification);
    box.setBounds (20, 20, 220, 40);
    window.addAndMakeVisible (box);
    ScopedOnDesktop shown (window);

    // The list opens as a separate menu window, so the test has to run messages until it is
    // showing.
    box.showPopup();
    juce::Component* menu = nullptr;
    ASSERT_TRUE (runUntil ([&]
        { return (menu = findMenuWindow()) != nullptr; }));

    const auto image = snapshot (*menu, "section-type-list");
    // Rows are 40 high, so their middles lie at border + 20, + 60 and + 100. The second is the
    // selected one, and the other two must keep the plain colour. The corner at (0, 0) lies
    // outside the rounded panel and shows the ground.
    const auto border = presetLook.getPopupMenuBorderSize();
    const auto ground = juce::Desktop::canUseSemiTransparentWindows() ? juce::Colour() : ColorProperties::backgroundColor;
    expectProbes (image, {
                             { "corner outside the panel", 0, 0, ground },
                             { "first item (id 1) body", 120, border + 20, ColorProperties::backgroundColor },
                             { "start mark", border + 1 + 8, border + 20, ColorProperties::mdColorPink, 3 },
                             { "build-up mark", border + 1 + 8, border + 60, ColorProperties::mdColorAqua, 3 },
                             { "selected item is highlighted", 120, border + 60, ColorProperties::highlightedItemColor },
                             { "items 40 high", 120, border + 100, ColorProperties::backgroundColor },
                         });

    // As with the menu bar, the window must have gone before the looks of this scope are
    // destroyed.
    juce::PopupMenu::dismissAllActiveMenus();
    runUntil ([]
        { return findMenuWindow() == nullptr; });
    box.setLookAndFeel (nullptr);
    window.setLookAndFeel (nullptr);
}

TEST_F (GalleryTest, AlertWindowAndCallOutBox)
{
    CustomLookAndFeel look;
    // Asks for a warning icon on purpose: two of the probes check that the look leaves the icon's
    // place empty.
    juce::AlertWindow alert ("Unsaved changes", "Would you like to save your changes before leaving ?", juce::MessageBoxIconType::WarningIcon);
    alert.setLookAndFeel (&look);
    alert.addButton ("Save", 1);
    alert.addButton ("Cancel", 0);
    alert.setSize (420, 200);

    const auto image = snapshot (alert, "alert-window");
    expectProbes (image, {
                             { "rim", 210, 0, ColorProperties::deepBlue500 },
                             { "body", 210, 4, ColorProperties::deepBlue900 },
                             { "no icon where one would be", 30, 50, ColorProperties::deepBlue900 },
                             { "no icon where one would be", 40, 80, ColorProperties::deepBlue900 },
                         });
    alert.setLookAndFeel (nullptr);

    juce::Component page;
    page.setLookAndFeel (&look);
    page.setSize (420, 260);
    // Declared before the call-out box, which only refers to its content in this form, so the
    // dialog outlives the box.
    PopUpBase dialog ("Section settings");
    dialog.setSize (240, 120);
    // With the page as parent, the target area is in the page's coordinates. It ends at y 250 of
    // 260, so the 120-pixel dialog cannot fit below it.
    juce::CallOutBox box (dialog, { 190, 230, 40, 20 }, &page);
    box.setArrowSize (12.0f);
    // Places the box again now that the arrow size has changed, keeping it inside the page.
    box.updatePosition ({ 190, 230, 40, 20 }, page.getLocalBounds());

    const auto callOut = paintImage (420, 260, [&] (juce::Graphics& g)
        {
        g.fillAll (ColorProperties::pageBackgroundColor);
        // The snapshot holds the box alone, so it is drawn at the box's own position over a plain
        // page colour.
        g.drawImageAt (snapshot (box), box.getX(), box.getY()); });
    writePng (callOut, "call-out-box");
    const auto centre = box.getBounds().getCentre();
    EXPECT_TRUE (pixelIs (callOut, centre.x, box.getY() + 10, juce::Colour (0xff4a4c64)));
    page.setLookAndFeel (nullptr);
}

TEST_F (GalleryTest, TypeScaleInBothEmbeddedFaces)
{
    // Ordered from the largest size to the smallest, which the width check at the end relies on.
    const std::pair<FontType, const char*> types[] = {
        { FontType::Display, "Display 56" },
        { FontType::Headline, "Headline 40" },
        { FontType::Title, "Title 24" },
        { FontType::Subtitle, "Subtitle 18" },
        { FontType::BodyLarge, "Body large 15" },
        { FontType::Body, "Body 15" },
        { FontType::Control, "Control 14" },
        { FontType::Caption, "Caption 12" },
    };

    std::vector<juce::Rectangle<int>> lines;
    int y = 16;

    // The lines are laid out first because the image's height is the final y. A font height of 56
    // gives a line from 16 to 80 and the next one at 88, so 8 pixels stay free between them.
    for (const auto& [type, name] : types)
    {
        const auto height = (int) std::ceil (DesignProperties::getFont (type).getHeight());
        lines.push_back ({ 24, y, 900, height + 8 });
        y += height + 16;
    }

    // The width is the 900 of a line plus a margin of 24 on each side.
    const auto image = paintImage (948, y, [&] (juce::Graphics& g)
        {
        g.fillAll (ColorProperties::pageBackgroundColor);
        g.setColour (ColorProperties::white);

        for (size_t i = 0; i < lines.size(); ++i)
        {
            // Lines and types share the index, as one line was added for each type in the same
            // order.
            g.setFont (DesignProperties::getFont (types[i].first));
            // Emoji and CJK come from the system's fonts, at the design font's size.
            g.drawText (juce::String (types[i].second) + juce::String (juce::CharPointer_UTF8 (u8"  Sound Universe \U0001F30C \U0001F3AC \u65E5\u672C \u00E9t\u00E9")), lines[i], juce::Justification::centredLeft);
        } });
    writePng (image, "type-scale");

    // Every line is drawn, and each one is wider than the next smaller size.
    int previousWidth = 100000;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto font = DesignProperties::getFont (types[i].first);
        EXPECT_GT (brightestChannelIn (image, lines[i]), 200) << types[i].second;
        const auto width = font.getStringWidthFloat ("Sound Universe");
        // Not a strict comparison, because two neighbouring entries have the same nominal size and
        // may come out equally wide.
        EXPECT_LE (width, (float) previousWidth) << types[i].second;
        // Rounded up, so an equal width still passes next time: 100.4 is kept as 101, while
        // cutting it to 100 would make the same width fail.
        previousWidth = (int) std::ceil (width);
    }
}
