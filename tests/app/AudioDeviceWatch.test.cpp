/*
 * Drives the device watch by hand against fake sound systems and checks which device is open, how
 * often it was opened and what was reported. A fake type in the manager stands for the system as
 * first seen, while the fake sound system makes the types the watch gets when it looks again after
 * a failure. Most waits call checkDevice in a loop in place of the watch's timer, so the retries
 * go on while a test waits. A block counter shows whether a device, real or silent, is really
 * asking for sound.
 */
#include "app/AudioDeviceWatch.h"

#include "FakeAudioDeviceType.h"
#include "FakeSoundSystem.h"

#include "app/NullAudioIODeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace
{
/** Added before the manager made the system's own types, it is the only one. */
FakeAudioDeviceType* addFakeType (juce::AudioDeviceManager& manager)
{
    auto type = std::make_unique<FakeAudioDeviceType>();
    // The manager takes ownership, so the plain pointer is kept to change the fake later. It is
    // valid only as long as the manager keeps this type.
    auto* added = type.get();
    manager.addAudioDeviceType (std::move (type));
    return added;
}

/** Stands in for the program's audio source player: counts the device's blocks. */
struct BlockCounter : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int, const juce::AudioIODeviceCallbackContext&) override { ++blocks; }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    // Atomic because a device may call back on its own thread while the test reads the count.
    std::atomic<int> blocks{ 0 };
};

/** A device manager holding only the fake system type (and the silent one the watch adds),
    opened as the main component opens its device, with the program's callback. */
class AudioDeviceWatchTest : public ::testing::Test
{
protected:
    // The player is declared after the manager and so destroyed before it. Without this the
    // manager would still hold a pointer to it.
    ~AudioDeviceWatchTest() override { manager.removeAudioCallback (&player); }

    juce::String openDeviceName()
    {
        auto* device = manager.getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String ("(none)");
    }

    /** Checks the device as the watch's timer does until the condition holds; whether it did. */
    bool checkUntil (const std::function<bool()>& condition)
    {
        // The condition is tested before the first check, so one that already holds causes no
        // check at all. The limit adds up the 1 ms sleeps, not the time really passed, so on a
        // slow machine the wait can last longer than 10 s.
        for (auto waited = 0ms; !condition() && waited < 10s; waited += 1ms)
        {
            watch.checkDevice();
            std::this_thread::sleep_for (1ms);
        }

        return condition();
    }

    bool playsOn()
    {
        const auto before = player.blocks.load();
        // At least three new blocks are needed, for example 13 after 10, so a block that was just
        // ending when the count was read is not enough.
        return checkUntil ([&]
            { return player.blocks > before + 2; });
    }

    AudioDeviceWatch::Options watchOptions()
    {
        AudioDeviceWatch::Options options;
        options.makeSystemTypes = soundSystem.factory();
        options.report = [this] (const juce::String& line)
        { reports.add (line); };
        // Retry times in milliseconds keep the tests short and still leave room for the wait to
        // double from 5 to 40.
        options.firstRetry = 5ms;
        options.longestRetry = 40ms;
        return options;
    }

    // Declared first, so JUCE is initialised before the manager is made and shut down after
    // everything else is gone.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioDeviceManager manager;
    FakeAudioDeviceType* systemType = addFakeType (manager);
    FakeSoundSystem soundSystem;
    BlockCounter player;
    juce::StringArray reports;
    int opens = 0;
    // Declared last, because watchOptions uses the sound system while the watch is being built,
    // and the opening function uses the manager and the player.
    AudioDeviceWatch watch{ manager, [this]
        {
            ++opens;
            // No inputs, two outputs, no saved setup, and another device may be taken if the
            // preferred one does not open.
            manager.initialise (0, 2, nullptr, true);
            manager.addAudioCallback (&player);
        },
        watchOptions() };
};
} // namespace

TEST_F (AudioDeviceWatchTest, ReopensTheDeviceOnceForEachChangeOfTheDefaultOutput)
{
    watch.openDevice();
    ASSERT_EQ (openDeviceName(), "Speakers");
    EXPECT_EQ (watch.getRecordedDeviceName(), "Speakers");

    // The opens and the list of opened devices add up over the steps, so the order of the steps
    // matters.
    struct Step
    {
        const char* name;
        int defaultIndex;
        int opens;
        juce::String opened, playing, recorded;
    };

    // Without a default the manager keeps the first device of the list.
    const Step steps[] = {
        { "nothing changed", 0, 1, "Speakers", "Speakers", "Speakers" },
        { "headphones plugged in", 1, 2, "Speakers, Headphones", "Headphones", "Headphones" },
        { "still the headphones", 1, 2, "Speakers, Headphones", "Headphones", "Headphones" },
        { "back to the speakers", 0, 3, "Speakers, Headphones, Speakers", "Speakers", "Speakers" },
        { "no default output device", -1, 4, "Speakers, Headphones, Speakers, Speakers", "Speakers", "" },
        { "still none", -1, 4, "Speakers, Headphones, Speakers, Speakers", "Speakers", "" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        systemType->defaultIndex = step.defaultIndex;
        watch.checkDevice();
        // The second check must find nothing new. In the headphones step the first check raises
        // the opens from 1 to 2, and they must still be 2 after this one.
        watch.checkDevice();

        EXPECT_EQ (opens, step.opens);
        EXPECT_EQ (systemType->opened.joinIntoString (", "), step.opened);
        EXPECT_EQ (openDeviceName(), step.playing);
        // The recorded name is that of the default output, not of the open device: without a
        // default it is empty while the speakers play.
        EXPECT_EQ (watch.getRecordedDeviceName(), step.recorded);
    }

    // Four opens but three lines: the last reopening ends on the speakers again, which were
    // already reported.
    EXPECT_EQ (reports.joinIntoString ("|"), "Playing through \"Speakers\"|Playing through \"Headphones\"|Playing through \"Speakers\"");
}

TEST_F (AudioDeviceWatchTest, WhenNoDeviceOpensTheSilentDevicePlays)
{
    // An empty list and a listed device that does not open are different ways to end up without
    // sound, and both must lead to the silent device.
    struct Case
    {
        const char* name;
        juce::StringArray names;
        bool devicesFailToOpen;
    };

    const Case cases[] = {
        { "the system lists no device", {}, false },
        { "its devices fail to open", { "Speakers" }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioDeviceManager otherManager;
        auto* type = addFakeType (otherManager);
        type->names = c.names;
        type->devicesFailToOpen = c.devicesFailToOpen;
        int otherOpens = 0;
        AudioDeviceWatch otherWatch{ otherManager, [&]
            { ++otherOpens; otherManager.initialise (0, 2, nullptr, true); },
            watchOptions() };

        otherWatch.openDevice();
        otherWatch.checkDevice();

        // The fall back to the silent device, and the check after it, must not run the opening
        // function a second time.
        EXPECT_EQ (otherOpens, 1);
        ASSERT_NE (otherManager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (otherManager.getCurrentAudioDevice()->getName(), NullAudioIODeviceType::deviceName);
        EXPECT_EQ (otherWatch.getRecordedDeviceName(), NullAudioIODeviceType::deviceName);
        EXPECT_TRUE (otherWatch.isPlayingSilently());
    }
}

TEST_F (AudioDeviceWatchTest, TheDeviceNameIsTheDefaultOutputOfTheCurrentType)
{
    // Before any device is opened no type is current: the first type answers.
    EXPECT_EQ (AudioDeviceWatch::getCurrentDeviceName (manager), "Speakers");

    systemType->defaultIndex = 1;
    EXPECT_EQ (AudioDeviceWatch::getCurrentDeviceName (manager), "Headphones");

    systemType->defaultIndex = -1;
    EXPECT_EQ (AudioDeviceWatch::getCurrentDeviceName (manager), "");

    // Once the speakers fail to open, the silent device's type is the current one, so the name
    // comes from it and no longer from the fake type, whose default is still missing.
    systemType->devicesFailToOpen = true;
    watch.openDevice();
    EXPECT_EQ (AudioDeviceWatch::getCurrentDeviceName (manager), NullAudioIODeviceType::deviceName);
}

TEST_F (AudioDeviceWatchTest, ADeviceThatStopsIsReplacedByTheSilentOneUntilTheDefaultDeviceOpensAgain)
{
    using Failure = FakeAudioDeviceType::Failure;
    using Output = FakeSoundSystem::Output;

    // Pairs the way the device fails with what the system offers afterwards, an output that is
    // listed but does not open or none at all, and with the line reported for it.
    struct Case
    {
        const char* name;
        Failure failure;
        Output whileGone;
        const char* stopped;
    };

    const Case cases[] = {
        { "a sound server drops its only output", Failure::stopsWithAnError, Output::failsToOpen, "The sound device \"Speakers\" stopped: Input/output error" },
        { "a card reports it was taken out", Failure::reportsAnError, Output::unlisted, "The sound device \"Speakers\" stopped: Input/output error" },
        { "a device stops by itself", Failure::stopsItsCallback, Output::unlisted, "The sound device \"Speakers\" stopped" },
    };

    // Opened once for all the cases: each must end with the speakers playing again, which is where
    // the next one begins.
    watch.openDevice();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        reports.clearQuick();
        ASSERT_EQ (openDeviceName(), "Speakers");

        // Set before the failure, so that the first look for a device cannot find the output still
        // plugged in.
        soundSystem.output = c.whileGone;
        FakeAudioDeviceType::fail (*manager.getCurrentAudioDevice(), c.failure);

        ASSERT_TRUE (checkUntil ([this]
            { return watch.isPlayingSilently(); }));
        EXPECT_EQ (openDeviceName(), NullAudioIODeviceType::deviceName);
        EXPECT_TRUE (playsOn()) << "the play head and the picture move on";

        // The count of types made serves as the count of looks at the system. Two more than now
        // show that the watch goes on looking after a look that found nothing.
        const auto looks = soundSystem.typesMade.load();
        EXPECT_TRUE (checkUntil ([&]
            { return soundSystem.typesMade >= looks + 2; }))
            << "the system is looked at again and again";
        EXPECT_TRUE (watch.isPlayingSilently()) << "nothing opens while the output is gone";

        soundSystem.output = Output::plugged;
        ASSERT_TRUE (checkUntil ([this]
            { return !watch.isPlayingSilently(); }));
        EXPECT_EQ (openDeviceName(), "Speakers");
        EXPECT_EQ (watch.getRecordedDeviceName(), "Speakers");
        // Only the address is compared. The manager's first type must be a new one, not the fake
        // added at the start.
        EXPECT_NE (manager.getAvailableDeviceTypes().getFirst(), systemType) << "with types made anew";
        EXPECT_TRUE (manager.getCurrentAudioDevice()->isPlaying());

        EXPECT_EQ (reports.joinIntoString ("|"), juce::String (c.stopped) + "|Playing silently until a sound device opens|Playing through \"Speakers\"");
    }
}

TEST_F (AudioDeviceWatchTest, AnOutputThatAppearsLaterIsTakenWithoutARestart)
{
    // The fake system type in the manager read its list once, with nothing in it.
    systemType->names.clear();
    // The types made later must list nothing either, or the first look would already find the
    // output.
    soundSystem.output = FakeSoundSystem::Output::unlisted;
    watch.openDevice();
    ASSERT_TRUE (watch.isPlayingSilently());

    const auto looks = soundSystem.typesMade.load();
    ASSERT_TRUE (checkUntil ([&]
        { return soundSystem.typesMade >= looks + 2; }));
    EXPECT_TRUE (watch.isPlayingSilently());
    EXPECT_TRUE (playsOn());

    soundSystem.output = FakeSoundSystem::Output::plugged;
    ASSERT_TRUE (checkUntil ([this]
        { return !watch.isPlayingSilently(); }));
    EXPECT_EQ (openDeviceName(), "Speakers");
    EXPECT_EQ (manager.getAvailableDeviceTypes().size(), 1) << "the silent type goes with the old system types";
    // No line about a device that stopped, since none had been playing.
    EXPECT_EQ (reports.joinIntoString ("|"), "Playing silently until a sound device opens|Playing through \"Speakers\"");
}

TEST_F (AudioDeviceWatchTest, WhileNothingOpensTheSystemIsLookedAtLessAndLessOften)
{
    soundSystem.output = FakeSoundSystem::Output::failsToOpen;
    systemType->devicesFailToOpen = true;
    watch.openDevice();

    // Looks after 5, 10, 20 and then every 40 ms: at most 7 in 200 ms, where a look every 5 ms
    // would make 40. A slow machine makes fewer.
    const auto started = std::chrono::steady_clock::now();
    // The result is not needed: the loop is here to call checkDevice about every millisecond for
    // 200 ms, leaving the pace of the looks to the watch.
    checkUntil ([&]
        { return std::chrono::steady_clock::now() - started >= 200ms; });

    EXPECT_TRUE (watch.isPlayingSilently());
    EXPECT_GE (soundSystem.typesMade, 1);
    // Waits of 5, 10, 20 and then 40 ms put the looks at about 5, 15, 35, 75, 115, 155 and 195 ms,
    // which makes 7. The limit leaves room for one more.
    EXPECT_LE (soundSystem.typesMade, 8);
}
