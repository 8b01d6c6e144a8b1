/*
 * Opens the whole package browser in a call-out box over a test page and works it as a user would,
 * with mouse clicks and key presses. A test calls open(), acts through the helpers, and then
 * compares the browser's state with the calls the host recorded. Input goes through the message
 * queue, so the helpers flush it before returning. The assets, the user and the kernel belong to
 * the fixture and outlive each browser, which is how the tests see what is kept from one opening
 * to the next. The last test leaves out the host and asks a browser directly for its pre-listen
 * progress.
 */
#include "browser/AudioTrackSelectorPopUp.h"

#include "browser/AudioTrackItem.h"
#include "engine/TrackSettings.h"

#include "BrowserTestHost.h"
#include "BrowserTestSupport.h"
#include "MouseDriver.h"

#include <set>

using namespace DialogTestSupport;
using namespace GuiTestSupport;
using Calls = std::vector<std::string>;
using Rect = juce::Rectangle<int>;
using Texts = std::set<juce::String>;

namespace
{
// Swallows alerts, so that one raised by the asset manager cannot open a window in the middle of a
// test.
class IgnoredAlert : public AlertBase
{
public:
    void show (AlertType, std::string) override {}
};

const juce::KeyPress downKey (juce::KeyPress::downKey);
const juce::KeyPress upKey (juce::KeyPress::upKey);
// Return and Space carry their text character as well as their key code, since a text field
// inserts the character. That is what turns "amb" into "amb " in the typing test.
const juce::KeyPress returnKey (juce::KeyPress::returnKey, {}, '\r');
const juce::KeyPress spaceKey (juce::KeyPress::spaceKey, {}, ' ');
const auto ctrlK = x11KeyPress ('k', juce::ModifierKeys::ctrlModifier);
const auto commandU = x11KeyPress ('u', juce::ModifierKeys::commandModifier);

// A set makes the comparison independent of the order in which the items are offered.
Texts setOf (const juce::StringArray& texts) { return { texts.begin(), texts.end() }; }

/**
    The browser opened by the test host over a page, with a catalogue of seven packages in three
    brands (one of them disabled twice), three coloured tag categories and the project's package
    "Hip Hop Morning". Listed, they read: Corvane Pulse (brand word first), alpha Waves, Aurora
    Drift, Beta Tides, Dark Ambient Pads, Hip Hop Morning, Night Drive, then the feedback row.
*/
class AudioTrackSelectorPopUpTest : public DialogTest
{
protected:
    AudioTrackSelectorPopUpTest()
        : catalogue ({
                         { "Corvane Pulse", 120, "Corvane", true, "Pop Rock;Happy;Trailer" },
                         { "Aurora Drift", 89, "Acme", true, "Ambient;Dreamy" },
                         { "Dark Ambient Pads", 139, "Acme", false, "Ambient;Dark;Podcast;Lo-Fi" },
                         { "Hip Hop Morning", 95, "Acme", true, "Hip Hop;Happy;rock" },
                         { "Night Drive", 140, "Nordlicht", true, "Rock;Dark" },
                         { "alpha Waves", 60, "Nordlicht", true, "Ambient" },
                         { "Beta Tides", 100, "Nordlicht", false, "Dreamy;Trailer" },
                     },
              rowTestCollections())
    {
        // The assets get pointers to the fixture's catalogue, not copies, so the catalogue has to
        // live longer than the assets.
        assets.packages = &catalogue.packages;
        assets.tagCollections = &catalogue.collections;

        // Collects the brands from the packages themselves, so a package added above brings its
        // brand along to the Brand filter.
        for (const auto& package : catalogue.packages)
            assets.brands.insert (package.brand);

        assets.currentPackage = &catalogue.named ("Hip Hop Morning");
    }

    ~AudioTrackSelectorPopUpTest() override { host.reset(); }

    AudioTrackSelectorPopUp& open (Rect page = { 0, 0, 1600, 1000 })
    {
        // The old host is dropped before the new one is built. Assignment alone would construct
        // the second host while the first still had its box open.
        host.reset();
        host = std::make_unique<BrowserTestHost> (assets, kernel, user, page);
        auto& opened = *host->openBrowser();
        flushMessages();
        // The driver is bound to one call-out box, so each opening needs a new one.
        mouse = std::make_unique<MouseDriver> (*host->callOutBox);
        return opened;
    }

    // Valid while a browser is open: host->browser becomes null once the box has closed.
    // References returned by open() end at the same moment.
    AudioTrackSelectorPopUp& browser() { return *host->browser; }

    /** Sends the key to the focused component, as the window system does. */
    void press (const juce::KeyPress& key)
    {
        host->callOutBox->getPeer()->handleKeyPress (key);
        flushMessages();
    }

    void type (const juce::String& text)
    {
        for (auto character : text)
            press (x11KeyPress (character));
    }

    /** The search text as if typed, while the browser keeps the keyboard. */
    void search (const juce::String& text)
    {
        // The second argument makes the editor send its change message, which is what starts the
        // filtering. The flush delivers it before the caller looks at the list.
        browser().searchEditor->setText (text, true);
        flushMessages();
    }

    AudioTrackTagButton& button (const juce::String& title)
    {
        // Compares the fixed title and not the label's text, because a label can change with the
        // selection, as in "Genre (1)".
        for (auto& b : browser().tagButtons)
            if (b->title == title)
                return *b;

        throw std::invalid_argument ("no filter button " + title.toStdString());
    }

    // Gives null for a row that is scrolled out of view or past the end, so check the result where
    // the row may not be showing.
    AudioTrackItem* row (int index) { return dynamic_cast<AudioTrackItem*> (browser().listBox->getComponentForRowNumber (index)); }

    void click (juce::Component& component) { mouse->click (component, component.getLocalBounds().getCentre()); }

    /** Opens the button's check list, ticks or unticks the items by clicking their rows, closes it. */
    void toggleItems (const juce::String& title, const juce::StringArray& items)
    {
        auto& list = *browser().tagList;
        click (button (title));
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // whatever was ticked so far.
        ASSERT_TRUE (list.isVisible());

        for (const auto& item : items)
        {
            // The index is looked up in the list's current items, as the offered items depend on
            // the other filters. The click dereferences the row's component, so the item must be
            // within the visible part of the list.
            const auto index = list.model->items.indexOf (item);
            ASSERT_GE (index, 0) << item;
            click (*list.listBox->getComponentForRowNumber (index));
        }

        click (button (title));
        ASSERT_FALSE (list.isVisible());
    }

    std::vector<std::string> listed()
    {
        auto names = namesOf (browser().displayedPackages);
        // Removes the feedback row, which stays at the end even when no package matches. The list
        // must therefore never be empty here, as pop_back() on an empty vector is undefined.
        names.pop_back();
        return names;
    }

    juce::String count() { return browser().resultLabel.getText(); }

    std::string focusedName()
    {
        // The focused package may be null, for example when a search hides it.
        auto* focused = browser().listModel->focusedPackage;
        return focused != nullptr ? focused->name : "none";
    }

    /** The page with the veil and the box over it, as the user sees them. */
    juce::Image screenshot (const juce::String& name)
    {
        // The box is a desktop window of its own and does not appear in a snapshot of the host. It
        // is drawn on top at the difference between the two screen positions.
        auto image = snapshot (*host);
        auto& box = *host->callOutBox;

        {
            juce::Graphics g (image);
            g.drawImageAt (snapshot (box), box.getScreenX() - host->getScreenX(), box.getScreenY() - host->getScreenY());
        }

        writePng (image, name);
        return image;
    }

    // Declaration order matters: the asset manager receives a reference to the alert, and the host
    // uses the assets, the kernel and the user, so each is declared after what it needs and
    // destroyed before it.
    PackageCatalogue catalogue;
    IgnoredAlert alert;
    AssetManager assets{ juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName().toStdString(), nullptr, alert };
    AudioKernel kernel;
    UserData user{ "a+b@x.org", "Ann" };
    std::unique_ptr<BrowserTestHost> host;
    std::unique_ptr<MouseDriver> mouse;
};
} // namespace

TEST_F (AudioTrackSelectorPopUpTest, OpensCentredOverTheVeiledPageWithTheProjectsPackageSelected)
{
    auto& popUp = open();

    // The box (with its 6-pixel border) centred 20 pixels above the page's centre; 960 wide at most.
    EXPECT_EQ (host->callOutBox->getScreenPosition(), juce::Point<int> (320, 20));
    // The browser takes 80 percent of the page's width, at most 960, and 92 percent of its height:
    // 1600 * 0.8 = 1280 is cut to 960, and 1000 * 0.92 = 920. The smaller pages in the tests below
    // follow the same proportions.
    EXPECT_EQ (popUp.getScreenBounds(), Rect (326, 26, 960, 920));
    EXPECT_TRUE (host->overlay.isVisible());
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &popUp) << "the browser's keys work at once";

    auto* title = findChild<juce::Label> (popUp, [] (juce::Label& l)
        { return l.getText() == "Select a Sound Universe"; });
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->getBounds(), Rect (0, 40, 960, 40));
    EXPECT_EQ (popUp.closeButton->getBounds(), Rect (904, 16, 40, 40));
    EXPECT_EQ (popUp.closeIcon.getBounds(), Rect (912, 24, 24, 24));
    EXPECT_EQ (popUp.searchEditor->getBounds(), Rect (240, 100, 480, 44));
    EXPECT_EQ (popUp.eraseSearchButton->getBounds(), Rect (680, 107, 30, 30));
    EXPECT_EQ (popUp.resultLabel.getBounds(), Rect (840, 156, 100, 44));
    EXPECT_EQ (popUp.listBox->getBounds(), Rect (0, 201, 960, 719));

    // Five buttons of 120 with gaps of 8 take 632 pixels, so the row starts at (960 - 632) / 2 =
    // 164 and each button follows 128 further on.
    const std::pair<const char*, int> filters[] = { { "BPM", 164 }, { "Genre", 292 }, { "Mood", 420 }, { "Use", 548 }, { "Brand", 676 } };
    ASSERT_EQ (popUp.tagButtons.size(), std::size (filters));

    for (size_t i = 0; i < std::size (filters); ++i)
    {
        EXPECT_EQ (popUp.tagButtons[i]->title, filters[i].first);
        EXPECT_EQ (popUp.tagButtons[i]->getBounds(), Rect (filters[i].second, 156, 120, 33)) << filters[i].first;
    }

    EXPECT_EQ (popUp.statusButton, nullptr) << "not a super-user";
    EXPECT_EQ (listed(), (std::vector<std::string>{ "Corvane Pulse", "alpha Waves", "Aurora Drift", "Beta Tides", "Dark Ambient Pads", "Hip Hop Morning", "Night Drive" }));
    EXPECT_EQ (count(), "7 Results");
    EXPECT_EQ (popUp.listBox->getSelectedRow(), 5);
    EXPECT_EQ (focusedName(), "Hip Hop Morning");
    ASSERT_NE (row (5), nullptr);
    EXPECT_TRUE (row (5)->isSelected);
    EXPECT_TRUE (row (5)->isFocused);

    const auto image = screenshot ("browser");
    // The point adds up the browser's origin (326, 26), the list's top at 201, five full rows and
    // half a row, which is the middle of row 5.
    EXPECT_TRUE (pixelIs (image, 326 + 500, 26 + 201 + 5 * 88 + 44, ColorProperties::electricBlue)) << "the project's package";
    EXPECT_TRUE (pixelIs (image, 326 + 500, 26 + 201 + 7 * 88 + 150, ColorProperties::deepBlue900)) << "the list's ground below the rows";
    // 0x99 / 255 is 0.6, so the veiled page lies 60 percent of the way from deepBlue700 to
    // deepBlue900.
    EXPECT_TRUE (pixelIs (image, 100, 24, ColorProperties::deepBlue700.interpolatedWith (ColorProperties::deepBlue900, 0x99 / 255.0f))) << "the veiled page";
}

TEST_F (AudioTrackSelectorPopUpTest, OpensWithTheProjectsPackageAtTheTopUnlessAmongTheLastRows)
{
    // A 1000 x 700 page gives an 800 x 644 browser: five rows show.
    const std::pair<const char*, int> cases[] = { { "alpha Waves", 88 }, { "Hip Hop Morning", 8 * 88 - 443 }, { "Corvane Pulse", 0 } };

    for (const auto& [name, viewTop] : cases)
    {
        SCOPED_TRACE (name);
        assets.currentPackage = &catalogue.named (name);
        auto& popUp = open ({ 0, 0, 1000, 700 });
        EXPECT_EQ (popUp.getScreenBounds(), Rect (106, 14, 800, 644));
        EXPECT_EQ (popUp.listBox->getViewport()->getViewPositionY(), viewTop);
        EXPECT_EQ (focusedName(), name);
    }

    // The focused row scrolled out of view has no row any more: Space has nothing to toggle.
    browser().listBox->getViewport()->setViewPosition (0, 10000);
    ASSERT_EQ (row (0), nullptr);
    press (spaceKey);
    EXPECT_EQ (host->takeCalls(), Calls());
}

TEST_F (AudioTrackSelectorPopUpTest, KeysMoveChooseAndPreListen)
{
    struct Step
    {
        const char* name;
        juce::KeyPress key;
        int selectedRow;
        std::string focused;
        Calls calls;
        bool preListening;
    };

    // The steps run in one browser, so each starts where the one before ended, the first on row 5.
    // Selection and focus are separate: moving off either end clears the selection but keeps the
    // focused package, and Space goes by the focus. The host also records "played" when Space
    // stops a pre-listen, so the last column is what tells the two apart.
    const Step steps[] = {
        { "Down", downKey, 6, "Night Drive", {}, false },
        { "Down onto the feedback row", downKey, 7, "", {}, false },
        { "Return on the feedback row chooses nothing", returnKey, 7, "", {}, false },
        { "Space on the feedback row plays nothing", spaceKey, 7, "", {}, false },
        { "Down past the end clears the selection", downKey, -1, "", {}, false },
        { "Down again selects the first row", downKey, 0, "Corvane Pulse", {}, false },
        { "Up on the first row clears the selection", upKey, -1, "Corvane Pulse", {}, false },
        { "Up with nothing selected", upKey, -1, "Corvane Pulse", {}, false },
        { "Space starts the focused package", spaceKey, -1, "Corvane Pulse", { "played:Corvane Pulse" }, true },
        { "Space again stops it", spaceKey, -1, "Corvane Pulse", { "played:Corvane Pulse" }, false },
        { "Space starts it again", spaceKey, -1, "Corvane Pulse", { "played:Corvane Pulse" }, true },
        { "Ctrl+K without a Status filter", ctrlK, -1, "Corvane Pulse", {}, true },
    };

    auto& popUp = open();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        press (step.key);
        EXPECT_EQ (host->takeCalls(), step.calls);
        EXPECT_EQ (popUp.listBox->getSelectedRow(), step.selectedRow);
        EXPECT_EQ (focusedName(), step.focused);
        EXPECT_EQ (kernel.isPlaying (AudioKernel::Slot::preview), step.preListening);

        // Row 0 is checked after Space because Corvane Pulse, the package the later steps play,
        // sits there. For the Space on the feedback row it must still show as not playing.
        if (auto* first = row (0); first != nullptr && step.key == spaceKey)
        {
            EXPECT_EQ (first->isPlaying, step.preListening);
        }
    }

    // Return chooses the focused package; the host stops the pre-listen and closes the box.
    press (returnKey);
    // The box goes away asynchronously, so the messages have to run until the host has let go of
    // the browser.
    EXPECT_TRUE (runUntil ([this]
        { return host->browser == nullptr; }));
    EXPECT_EQ (host->takeCalls(), (Calls{ "selected:Corvane Pulse", "destroyed" }));
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
    EXPECT_EQ (assets.currentPackage, &catalogue.named ("Corvane Pulse"));
    EXPECT_FALSE (host->overlay.isVisible());
}

TEST_F (AudioTrackSelectorPopUpTest, CloseButtonAndCommandUCloseWithoutChoosing)
{
    // The ways are stored as functions because the browser they act on does not exist yet: each is
    // called after the loop has opened a new one.
    const std::pair<const char*, std::function<void()>> ways[] = {
        { "close button", [this]
            { click (*browser().closeButton); } },
        { "Command+U", [this]
            { press (commandU); } },
    };

    for (const auto& [name, close] : ways)
    {
        SCOPED_TRACE (name);
        open();
        close();
        EXPECT_TRUE (runUntil ([this]
            { return host->browser == nullptr; }));
        EXPECT_EQ (host->takeCalls(), Calls{ "destroyed" });
        EXPECT_EQ (assets.currentPackage, &catalogue.named ("Hip Hop Morning"));
    }
}

TEST_F (AudioTrackSelectorPopUpTest, TypingSearchesTheNamesAndTheCrossEmptiesTheField)
{
    auto& popUp = open();
    // The click moves the keyboard focus into the field; without it the letters would go to the
    // browser.
    click (*popUp.searchEditor);
    type ("amb");

    // Names alone are searched: Aurora Drift and alpha Waves carry the tag Ambient and are still
    // left out.
    EXPECT_EQ (listed(), std::vector<std::string>{ "Dark Ambient Pads" });
    EXPECT_EQ (count(), "1 Result");
    EXPECT_EQ (popUp.listBox->getSelectedRow(), -1) << "the project's package is no longer listed";
    EXPECT_EQ (focusedName(), "none");

    // Of these keys Space alone changes the text. Return must not choose a package and the arrows
    // must not move the selection while the field has the focus.
    for (const auto& key : { returnKey, spaceKey, downKey, upKey })
        press (key);

    EXPECT_EQ (host->takeCalls(), Calls()) << "keys typed into the field stay there";
    EXPECT_EQ (popUp.searchEditor->getText(), "amb ");
    EXPECT_EQ (count(), "1 Result") << "white space at the ends does not count";

    type ("zz");
    EXPECT_EQ (count(), "No Result");
    EXPECT_EQ (popUp.displayedPackages.size(), 1u) << "the feedback row stays";

    click (*popUp.eraseSearchButton);
    EXPECT_EQ (popUp.searchEditor->getText(), "");
    EXPECT_EQ (count(), "7 Results");
    EXPECT_EQ (listed().size(), 7u);

    // From the field back to the list with the mouse: the browser's keys work again.
    click (*popUp.searchEditor);
    // Clicking the row starts its pre-listen and takes the focus from the field, so the Return
    // that follows reaches the browser and chooses alpha Waves.
    mouse->click (row (1)->rowButton, { 300, 40 });
    press (returnKey);
    EXPECT_EQ (host->takeCalls(), (Calls { "played:alpha Waves", "selected:alpha Waves", "destroyed" }));
}

TEST_F (AudioTrackSelectorPopUpTest, ReturnAfterFilteringNeverChoosesAHiddenPackage)
{
    struct Case
    {
        const char* search;
        int selectedRow;
        std::string focused;
        Calls calls;
    };

    // Both cases start on Night Drive. "pulse" hides it, so Return falls back to the project's
    // package. "i" keeps five names, from Aurora Drift to Night Drive, and the selection follows
    // the package from row 6 to row 4. Choosing Night Drive makes it the project's package, so a
    // case added after the last one would open on another row and stop at the ASSERT below.
    const Case cases[] = {
        // The project's package is hidden too, but choosing it changes nothing.
        { "pulse", -1, "none", { "selected:Hip Hop Morning", "destroyed" } },
        { "i", 4, "Night Drive", { "selected:Night Drive", "destroyed" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.search);
        auto& popUp = open();
        press (downKey);
        ASSERT_EQ (focusedName(), "Night Drive");

        search (c.search);
        EXPECT_EQ (popUp.listBox->getSelectedRow(), c.selectedRow);
        EXPECT_EQ (focusedName(), c.focused);

        if (c.selectedRow >= 0)
        {
            EXPECT_EQ (popUp.displayedPackages[(size_t) c.selectedRow]->name, c.focused);
        }

        press (returnKey);
        EXPECT_EQ (host->takeCalls(), c.calls);
    }
}

TEST_F (AudioTrackSelectorPopUpTest, ChoosingAPackageDoesNotStartItsPreListenAgain)
{
    open();
    auto& pulse = *row (0);
    mouse->click (pulse.rowButton, { 300, 40 });
    EXPECT_EQ (host->takeCalls(), Calls{ "played:Corvane Pulse" });
    EXPECT_TRUE (kernel.isPlaying (AudioKernel::Slot::preview));

    // The select button shows while the mouse is over the row, so the pointer has to be there
    // before the button can be clicked.
    mouse->moveTo (pulse.rowButton, { 600, 40 });
    ASSERT_TRUE (pulse.selectButton->isVisible());
    click (*pulse.selectButton);

    // The button lies on a row that plays when clicked. A second "played" entry here would mean
    // that the click had reached the row as well.
    EXPECT_EQ (host->takeCalls(), Calls{ "selected:Corvane Pulse" });
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));

    // The box closes asynchronously: a Return before that chooses nothing more.
    press (returnKey);
    EXPECT_EQ (host->takeCalls(), Calls{ "destroyed" });
    EXPECT_FALSE (kernel.isPlaying (AudioKernel::Slot::preview));
}

TEST_F (AudioTrackSelectorPopUpTest, CheckListsOfferOnlyItemsThatCanStillMatch)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::StringArray>> ticked;
        juce::String search;
        juce::String opened;
        Texts offered;
        juce::StringArray selectionAfter;
        juce::String countAfter;
    };

    // The search "corvane" leaves one package, at 120 BPM with the tags Pop Rock, Happy and
    // Trailer. The ticked Low range can no longer match and is taken out of the selection. The
    // item "rock" is part of "Pop Rock" when case is ignored, so it is offered and, if ticked,
    // stays ticked.
    const Case cases[] = {
        { "every tempo range holds a package", {}, {}, "BPM", { "Low (< 90)", "Mid (90 - 140)", "High (> 140)" }, {}, "7 Results" },
        { "Happy packages are at 95 and 120 BPM", { { "Mood", { "Happy" } } }, {}, "BPM", { "Mid (90 - 140)" }, {}, "2 Results" },
        { "a ticked range that no longer matches is dropped", { { "BPM", { "Low (< 90)" } } }, "corvane", "BPM", { "Mid (90 - 140)" }, {}, "1 Result" },
        { "an item contained in a tag is offered", {}, "corvane", "Genre", { "Pop Rock", "rock" }, {}, "1 Result" },
        { "a ticked item contained in a tag stays", { { "Genre", { "rock" } } }, "corvane", "Genre", { "Pop Rock", "rock" }, { "rock" }, "1 Result" },
        { "nothing passes the other filters: everything is offered", {}, "zzz", "Mood", { "Happy", "Dreamy", "Dark" }, {}, "No Result" },
        { "brands are always all offered", {}, "corvane", "Brand", { "Corvane", "Acme", "Nordlicht" }, {}, "1 Result" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& popUp = open();

        // Ticking comes before the search because a list offers only what can still match: after
        // "corvane" the Low range would no longer be there to click.
        for (const auto& [title, items] : c.ticked)
            toggleItems (title, items);

        search (c.search);

        auto& opened = button (c.opened);
        click (opened);
        ASSERT_TRUE (popUp.tagList->isVisible());
        EXPECT_EQ (setOf (popUp.tagList->model->items), c.offered);
        EXPECT_EQ (opened.selectedItems, c.selectionAfter);
        EXPECT_EQ (count(), c.countAfter);
        // The list opens 6 pixels below the button, whose bottom is at 156 + 33 = 189. Each item
        // adds 44 pixels to a fixed 12, so three items give 144.
        EXPECT_EQ (popUp.tagList->getBounds(), Rect (opened.getX(), 195, 250, (int) c.offered.size() * 44 + 12));
    }
}

TEST_F (AudioTrackSelectorPopUpTest, PressesOutsideTheButtonsAndTheListCloseIt)
{
    auto& popUp = open();
    auto& list = *popUp.tagList;
    auto& genre = button ("Genre");
    auto& mood = button ("Mood");

    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool open;
        AudioTrackTagButton* under;
    };

    // The steps build on each other in one browser. Closing the list does not reset
    // currentTagButton, so the last column still names the button that opened it last. That must
    // not keep the same button from opening the list again after a press elsewhere closed it.
    const Step steps[] = {
        { "a filter button opens its list", [&]
            { click (genre); },
            true,
            &genre },
        { "a tick keeps it open", [&]
            { click (*list.listBox->getComponentForRowNumber (0)); },
            true,
            &genre },
        { "a press on the title closes it", [&]
            { mouse->click (popUp, { 100, 60 }); },
            false,
            &genre },
        { "the same button opens it again", [&]
            { click (genre); },
            true,
            &genre },
        { "another button moves it", [&]
            { click (mood); },
            true,
            &mood },
        { "a press on a row closes it", [&]
            { mouse->click (row (1)->rowButton, { 300, 40 }); },
            false,
            &mood },
        { "then the same button again", [&]
            { click (mood); },
            true,
            &mood },
        { "and it closes its own list", [&]
            { click (mood); },
            false,
            &mood },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.act();
        EXPECT_EQ (list.isVisible(), step.open);
        EXPECT_EQ (popUp.currentTagButton, step.under);

        // The position is compared while the list is open, since a hidden list need not be under
        // any button.
        if (step.open)
        {
            EXPECT_EQ (list.getX(), step.under->getX());
        }
    }

    // The single tick from the second step survives the closing and the move to Mood.
    EXPECT_TRUE (genre.active);
    EXPECT_EQ (genre.titleLabel->getText(), "Genre (1)");

    // Gallery: the Mood list open over the rows, with Happy ticked.
    click (mood);
    click (*list.listBox->getComponentForRowNumber (list.model->items.indexOf ("Happy")));
    screenshot ("check-list");
}

TEST_F (AudioTrackSelectorPopUpTest, BrandAndStatusSelectionsOutliveTheBrowserForSuperUsersOnly)
{
    // Has to be set before open(): the Status button is created for super-users alone and stays
    // null for others.
    user.isSuperUser = true;
    open();
    toggleItems ("Brand", { "Acme" });
    press (ctrlK);
    ASSERT_TRUE (browser().statusButton->isVisible());
    EXPECT_EQ (button ("BPM").getX(), 108) << "the row makes room for Status";
    toggleItems ("Status", { "Enabled" });
    // Acme has three packages; Enabled then drops Dark Ambient Pads, which the catalogue marks as
    // disabled.
    EXPECT_EQ (listed(), (std::vector<std::string>{ "Aurora Drift", "Hip Hop Morning" }));
    EXPECT_EQ (user.brandFilter, juce::StringArray ("Acme"));
    EXPECT_EQ (user.statusFilter, juce::StringArray ("Enabled"));
    press (commandU);

    // Next opening: both come back; the Status filter stays hidden and does not filter until shown.
    open();
    EXPECT_TRUE (button ("Brand").active);
    EXPECT_EQ (button ("Brand").titleLabel->getText(), "Brand");
    EXPECT_TRUE (browser().statusButton->active);
    EXPECT_FALSE (browser().statusButton->isVisible());
    // The three Acme packages are listed again, because a hidden Status filter is restored but not
    // applied. Ctrl+K switches it on, for 2 results, and off again.
    EXPECT_EQ (count(), "3 Results");

    press (ctrlK);
    EXPECT_EQ (count(), "2 Results");
    press (ctrlK);
    EXPECT_EQ (count(), "3 Results");
    EXPECT_EQ (button ("BPM").getX(), 164) << "re-centred without Status";

    // Clearing Brand before any list was opened is remembered too.
    auto& brand = button ("Brand");
    // Nothing has been opened in this browser yet, so this covers the clear button storing the new
    // selection by itself and not by way of a closing list.
    click (*brand.clearButton);
    EXPECT_EQ (count(), "7 Results");
    EXPECT_TRUE (user.brandFilter.isEmpty());
    press (commandU);

    open();
    EXPECT_FALSE (button ("Brand").active);
    // Clearing Brand leaves the other filter alone, even though Status was hidden at the time.
    EXPECT_EQ (user.statusFilter, juce::StringArray ("Enabled"));

    // A regular user's selections last as long as the browser.
    user = UserData{ "b@x.org", "Bob" };
    open();
    toggleItems ("Brand", { "Acme" });
    EXPECT_EQ (count(), "3 Results");
    EXPECT_TRUE (user.brandFilter.isEmpty());
    press (commandU);
    open();
    EXPECT_FALSE (button ("Brand").active);
    EXPECT_EQ (count(), "7 Results");
}

TEST_F (AudioTrackSelectorPopUpTest, CreditsShowOverTheBrowserUntilClosed)
{
    auto& popUp = open();
    // The credits button lies inside the row, so the click must not also count as a click on the
    // row. The last check of this test makes sure of that.
    click (row (0)->creditsButton);

    auto& credits = popUp.creditsOverlay;
    EXPECT_TRUE (credits.isVisible());
    EXPECT_EQ (credits.getBounds(), popUp.getLocalBounds());
    EXPECT_EQ (credits.packageNameLabel.getText(), "Corvane Pulse");
    EXPECT_EQ (credits.rightsLabel.getText(), "Brevalle / Melodrift");
    EXPECT_EQ (credits.isrcLabel.getText(), juce::String (catalogue.named ("Corvane Pulse").isrc));
    screenshot ("credits");

    click (credits.closeButton);
    EXPECT_FALSE (credits.isVisible());
    EXPECT_EQ (host->takeCalls(), Calls()) << "credits neither play nor choose";
}

TEST_F (AudioTrackSelectorPopUpTest, AtTheMinimumWindowEveryFilterIsReachableAndClearOfTheCount)
{
    // The smallest window (800 x 600) under the menu bar.
    user.isSuperUser = true;
    auto& popUp = open ({ 0, 0, 800, 568 });
    // Showing Status adds a sixth button. Six of 120 with gaps of 8 would need 760 pixels, more
    // than the 640 there are, so the buttons cannot all stand in one line.
    press (ctrlK);
    ASSERT_EQ (popUp.getBounds().getWidth(), 640);
    ASSERT_EQ (popUp.getBounds().getHeight(), 522);

    auto lowest = 0;

    for (auto& b : popUp.tagButtons)
    {
        EXPECT_FALSE (b->getBounds().intersects (popUp.resultLabel.getBounds())) << b->title;
        EXPECT_TRUE (popUp.getLocalBounds().contains (b->getBounds())) << b->title;
        lowest = juce::jmax (lowest, b->getBottom());
    }

    // The list has to start below the lowest line of buttons, however many lines there are. With a
    // single line this gives 156 + 33 + 12 = 201, the list's top in the wide browser.
    EXPECT_EQ (popUp.listBox->getY(), lowest + 12);
    screenshot ("browser-minimum");

    for (auto& b : popUp.tagButtons)
    {
        // A check list is 250 pixels wide and a button 120, so a list aligned with a button near
        // the right edge would stick out of the browser unless it is moved. The second click
        // closes it before the next button is tried.
        click (*b);
        EXPECT_TRUE (popUp.getLocalBounds().contains (popUp.tagList->getBounds())) << b->title;
        click (*b);
    }

    click (button ("Genre"));
    screenshot ("check-list-minimum");
}

TEST_F (AudioTrackSelectorPopUpTest, PreListenProgressComesFromTheSoundingSong)
{
    // They outlive every kernel below: its songs keep pointers to them.
    Score score, preListenScore;
    TrackSettings scoreSettings, sourceSettings;

    const auto buildScoreSong = [&] (AudioKernel& k)
    {
        // The song lasts ten seconds, 441000 samples at 44100 per second, so position 110250 below
        // is a quarter of it and gives the ratio 0.25.
        k.buildAudio (assets, { TimeMarker{} }, score, scoreSettings, sourceSettings, 10.0, HistoryEvent::None);
        k.setPosition (AudioKernel::Slot::score, 110250);
    };

    const auto preListen = [&] (AudioKernel& k)
    {
        // The score song is built here too, at another position than the pre-listen. The ratios
        // 0.25 and 0.5 then show which song the progress was taken from, also after stopPreview().
        buildScoreSong (k);
        k.previewPackage (&catalogue.named ("Corvane Pulse"), TimeMarker{ ScorePartType::Climax, {}, false, 1, {} }, preListenScore);
        k.setPosition (AudioKernel::Slot::preview, (int) k.getSong (AudioKernel::Slot::preview)->getLength() / 2);
    };

    struct Case
    {
        const char* name;
        std::function<void (AudioKernel&)> prepare;
        float ratio;
        bool playing;
    };

    const Case cases[] = {
        { "no songs", [] (AudioKernel&) {}, 0.0f, false },
        { "the score song when nothing is pre-listened", buildScoreSong, 0.25f, false },
        { "the pre-listen song while it plays", preListen, 0.5f, true },
        { "the score song again once the pre-listen stopped", [&] (AudioKernel& k)
            {
                preListen (k);
                k.stopPreview();
            },
            0.25f,
            false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a fresh kernel, so no song is left over from the one before. It is
        // declared before the browser, which keeps a pointer to it and is destroyed first.
        AudioKernel audioKernel;
        c.prepare (audioKernel);
        AudioTrackSelectorPopUp popUp (&audioKernel, &assets, &user);
        EXPECT_FLOAT_EQ (popUp.getPreviewPlayRatioPosition(), c.ratio);
        EXPECT_EQ (popUp.getPreviewIsPlaying(), c.playing);
    }

    // A browser can be built without a kernel, and then reports no progress and nothing playing
    // instead of dereferencing null.
    AudioTrackSelectorPopUp withoutKernel (nullptr, &assets, &user);
    EXPECT_EQ (withoutKernel.getPreviewPlayRatioPosition(), 0.0f);
    EXPECT_FALSE (withoutKernel.getPreviewIsPlaying());
}
