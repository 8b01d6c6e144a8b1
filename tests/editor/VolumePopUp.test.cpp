/*
 * Tests the volume card, which edits the gain in a shared TrackSettings and tells its owner when a
 * change is worth recording. A finished slider gesture reports one entry at once; buttons and
 * arrow keys change the gain without one, and the card makes up for that with a single closing
 * entry when it is destroyed. The fixture counts both kinds apart, so tests destroy the card with
 * card.reset() before they look at the closing count. Gains run from -60 at the bottom to 0 at the
 * top.
 */
#include "editor/VolumePopUp.h"
#include "CallOutHost.h"

using namespace DialogTestSupport;

namespace
{
class VolumePopUpTest : public DialogTest
{
protected:
    /** A card over settings at the gain, 300 x 102 as the page shows it, its first value written. */
    VolumePopUp& open (float gain)
    {
        // Set before the card is built, as the card takes its opening value from the settings.
        settings.gain = gain;
        // A card left from an earlier call is destroyed here, after the new one is built, and its
        // closing callback can still count in closingEntries.
        card = std::make_unique<VolumePopUp> ("Sound Track Volume", &settings);
        card->setSize (300, 102);
        card->onVolumeChanged = [this] (float newGain)
        { changes.push_back (newGain); };
        card->onVolumeDragEnded = [this]
        { ++entries; };
        card->onClosedAfterUnrecordedChange = [this]
        { ++closingEntries; };
        // Opening can itself send a change. Running the messages first and clearing afterwards
        // leaves in changes just what the test causes.
        flushMessages();
        changes.clear();
        return *card;
    }

    /** Presses and releases the mouse on the slider, moving through the x positions in between. */
    void gesture (std::initializer_list<float> xs)
    {
        auto& slider = card->gainSlider;
        const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        // At least one x is needed, because the first and the last are read without a check. The
        // press is at the first x, and y 20 is the middle of the slider's height of 40.
        slider.mouseDown (mouseEventAt (slider, { *xs.begin(), 20.0f }, held));

        for (const auto x : xs)
            slider.mouseDrag (mouseEventAt (slider, { x, 20.0f }, held));

        // Passed without the button modifier, as the mouse button is already up when a release is
        // reported.
        slider.mouseUp (mouseEventAt (slider, { *(xs.end() - 1), 20.0f }));
    }

    bool press (const juce::KeyPress& key)
    {
        const auto used = card->keyPressed (key);
        // Lets pending change notifications arrive, so the caller can check changes and the gain
        // straight away.
        flushMessages();
        return used;
    }

    float gain() const { return settings.gain.load(); }

    // The card holds a pointer to these settings, so they are declared before it and outlive it.
    TrackSettings settings;
    std::unique_ptr<VolumePopUp> card;
    std::vector<float> changes;
    int entries = 0;
    int closingEntries = 0;
};
} // namespace

TEST_F (VolumePopUpTest, layoutAtThePageSize)
{
    auto& popUp = open (0.0f);
    EXPECT_EQ (findChild<juce::Label> (popUp)->getText(), "Sound Track Volume");
    EXPECT_EQ (findChild<juce::Label> (popUp)->getBounds(), juce::Rectangle<int> (16, 6, 268, 40));
    // The lower row fills the width between the 16-pixel margins: 36 + 196 + 36 = 268. Slider and
    // buttons share the centre line y 78 (58 + 20 and 60 + 18).
    EXPECT_EQ (popUp.gainSlider.getBounds(), juce::Rectangle<int> (52, 58, 196, 40));
    EXPECT_EQ (popUp.muteButton->getBounds(), juce::Rectangle<int> (16, 60, 36, 36));
    EXPECT_EQ (popUp.speakerButton->getBounds(), juce::Rectangle<int> (248, 60, 36, 36));
    EXPECT_EQ (popUp.gainSlider.getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST_F (VolumePopUpTest, opensAtTheStoredGainBroughtIntoTheSlidersRange)
{
    struct Case
    {
        float stored;
        double shown;
        float kept;
    };

    // Below the range the value is written back at its end; above it stays until the slider moves.
    for (const auto& c : { Case{ -12.0f, -12.0, -12.0f }, Case{ -100.0f, -60.0, -60.0f }, Case{ 3.0f, 0.0, 3.0f } })
    {
        SCOPED_TRACE (c.stored);
        auto& popUp = open (c.stored);
        EXPECT_DOUBLE_EQ (popUp.gainSlider.getValue(), c.shown);
        EXPECT_FLOAT_EQ (gain(), c.kept);
    }

    EXPECT_EQ (entries + closingEntries, 0) << "opening records nothing";
}

TEST_F (VolumePopUpTest, eachGestureOnTheSliderEndsWithOneEntry)
{
    open (-60.0f);

    // 196 is the slider's full width, so the drag ends at the top of the range, 0.
    gesture ({ 50.0f, 100.0f, 196.0f });
    EXPECT_FLOAT_EQ (gain(), 0.0f);
    EXPECT_FALSE (changes.empty());
    EXPECT_FLOAT_EQ (changes.back(), 0.0f) << "every change is reported with the new gain";
    EXPECT_EQ (entries, 1);

    // 98 is half of 196, and the middle of -60 to 0 is -30. The tolerance allows for the thumb not
    // landing on the exact value.
    gesture ({ 98.0f });
    EXPECT_NEAR (gain(), -30.0f, 0.5f) << "a plain click moves the thumb there";
    EXPECT_EQ (entries, 2);

    auto& slider = card->gainSlider;
    juce::MouseWheelDetails wheel{ 0.0f, -0.5f, false, false, false };
    // A turn of the wheel has no press or release, yet it counts as a gesture of its own and gets
    // its entry.
    slider.mouseWheelMove (mouseEventAt (slider, { 98.0f, 20.0f }), wheel);
    EXPECT_LT (gain(), -30.0f);
    EXPECT_EQ (entries, 3);

    card.reset();
    EXPECT_EQ (closingEntries, 0) << "every change was recorded";
}

TEST_F (VolumePopUpTest, buttonsAndArrowKeysChangeTheGainWithoutAGestureEntry)
{
    struct Case
    {
        const char* name;
        float from;
        std::function<void()> act;
        float to;
    };

    // The actions reach the card through this, at the time they run, so they work on the card that
    // open() creates later in the loop. An arrow key moves the gain by 6: twice Left from -20
    // gives -32, while -57 - 6 = -63 stops at -60 and -3 + 6 = 3 stops at 0.
    const Case cases[] = {
        { "mute", -12.0f, [this]
            { click (*card->muteButton); },
            -60.0f },
        { "full volume", -12.0f, [this]
            { click (*card->speakerButton); },
            0.0f },
        { "Left from -57", -57.0f, [this]
            { press (juce::KeyPress (juce::KeyPress::leftKey)); },
            -60.0f },
        { "Right from -3", -3.0f, [this]
            { press (juce::KeyPress (juce::KeyPress::rightKey)); },
            0.0f },
        { "Left twice from -20", -20.0f, [this]
            { press (juce::KeyPress (juce::KeyPress::leftKey));
              press (juce::KeyPress (juce::KeyPress::leftKey)); },
            -32.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // open() doesn't reset the counters, so without this the entries of earlier cases would
        // add up.
        entries = closingEntries = 0;
        open (c.from);
        c.act();

        EXPECT_FLOAT_EQ (gain(), c.to);
        ASSERT_FALSE (changes.empty());
        EXPECT_FLOAT_EQ (changes.back(), c.to);
        EXPECT_EQ (entries, 0);

        card.reset();
        EXPECT_EQ (closingEntries, 1) << "recorded once, when the card goes";
    }
}

TEST_F (VolumePopUpTest, closingRecordsOnlyChangesNoGestureCovered)
{
    open (-60.0f);
    press (juce::KeyPress (juce::KeyPress::leftKey));
    click (*card->muteButton);
    card.reset();
    // Left and mute were both used at -60, where neither can lower the gain. What counts is a
    // changed value, not a pressed control.
    EXPECT_EQ (closingEntries, 0) << "already at the bottom: nothing changed";

    open (-12.0f);
    click (*card->muteButton);
    // The mute alone would lead to a closing entry. The gesture that follows is recorded with the
    // gain as it then stands, so nothing is left over for closing.
    gesture ({ 100.0f });
    card.reset();
    EXPECT_EQ (entries, 1);
    EXPECT_EQ (closingEntries, 0) << "the gesture's entry holds the mute too";

    open (-12.0f);
    // triggerClick() merely queues a click, while the direct onClick() call acts at once. The card
    // is then destroyed without any messages being run, so the closing entry can't depend on the
    // change notification having been delivered.
    card->muteButton->triggerClick();
    card->muteButton->onClick();
    card.reset();
    EXPECT_FLOAT_EQ (gain(), -60.0f) << "written before its notification came";
    EXPECT_EQ (closingEntries, 1);
}

TEST_F (VolumePopUpTest, everyKeyIsTakenAndOnlyReturnAndTheArrowsAct)
{
    open (-12.0f);

    // An unused key would travel on to the parent components and could set off something there, so
    // the card reports even these as used. Shift+Left shows that an arrow acts only without
    // modifiers, and the up key that just Left and Right are meant.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::escapeKey), GuiTestSupport::x11KeyPress ('z', juce::ModifierKeys::ctrlModifier), juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0), juce::KeyPress (juce::KeyPress::upKey), GuiTestSupport::x11KeyPress ('m') })
        EXPECT_TRUE (press (key)) << key.getTextDescription();

    EXPECT_FLOAT_EQ (gain(), -12.0f);
    EXPECT_TRUE (changes.empty());
}

TEST_F (VolumePopUpTest, returnClosesTheCallOutBox)
{
    CallOutHost host;
    juce::TextButton volumeButton ("Volume");
    host.addAndMakeVisible (volumeButton);
    volumeButton.setBounds (16, 640, 20, 20);

    settings.gain = -18.0f;
    auto shown = std::make_unique<VolumePopUp> ("Original Audio Volume", &settings);
    // Taken before the unique_ptr is moved into the call-out box.
    auto* popUp = shown.get();
    auto& box = host.present (std::move (shown), volumeButton, 102);
    flushMessages();

    // Without the focus the card wouldn't receive the keys it handles.
    EXPECT_TRUE (popUp->hasKeyboardFocus (false));
    GuiTestSupport::writePng (GuiTestSupport::flattenOn (GuiTestSupport::snapshot (box), ColorProperties::pageBackgroundColor), "original_audio_volume");

    EXPECT_TRUE (popUp->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The box closes later, from the message loop, so the test has to wait for it. From here on
    // popUp may be gone and is not used again.
    ASSERT_TRUE (GuiTestSupport::runUntil ([&host]
        { return host.getOpenBox() == nullptr; }));
    EXPECT_FLOAT_EQ (settings.gain.load(), -18.0f);
}
