#include "app/AudioDeviceWatch.h"

#include "FakeAudioDeviceType.h"

#include "editor/NullAudioIODeviceType.h"

#include <gtest/gtest.h>

namespace
{
/** Added before the manager made the system's own types, it is the only one. */
FakeAudioDeviceType* addFakeType (juce::AudioDeviceManager& manager)
{
    auto type = std::make_unique<FakeAudioDeviceType>();
    auto* added = type.get();
    manager.addAudioDeviceType (std::move (type));
    return added;
}

/** A device manager holding only the fake system type (and the silent one the watch adds),
    opened as the main component opens its device. */
class AudioDeviceWatchTest : public ::testing::Test
{
protected:
    juce::String openDeviceName()
    {
        auto* device = manager.getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String ("(none)");
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioDeviceManager manager;
    FakeAudioDeviceType* systemType = addFakeType (manager);
    int opens = 0;
    AudioDeviceWatch watch{ manager, [this]
        { ++opens; manager.initialise (0, 2, nullptr, true); } };
};
} // namespace

TEST_F (AudioDeviceWatchTest, ReopensTheDeviceOnceForEachChangeOfTheDefaultOutput)
{
    watch.openDevice();
    ASSERT_EQ (openDeviceName(), "Speakers");
    EXPECT_EQ (watch.getRecordedDeviceName(), "Speakers");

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
        watch.checkDevice();

        EXPECT_EQ (opens, step.opens);
        EXPECT_EQ (systemType->opened.joinIntoString (", "), step.opened);
        EXPECT_EQ (openDeviceName(), step.playing);
        EXPECT_EQ (watch.getRecordedDeviceName(), step.recorded);
    }
}

TEST_F (AudioDeviceWatchTest, WhenNoDeviceOpensTheSilentDevicePlays)
{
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
            { ++otherOpens; otherManager.initialise (0, 2, nullptr, true); } };

        otherWatch.openDevice();
        otherWatch.checkDevice();

        EXPECT_EQ (otherOpens, 1);
        ASSERT_NE (otherManager.getCurrentAudioDevice(), nullptr);
        EXPECT_EQ (otherManager.getCurrentAudioDevice()->getName(), NullAudioIODeviceType::deviceName);
        EXPECT_EQ (otherWatch.getRecordedDeviceName(), NullAudioIODeviceType::deviceName);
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

    manager.setCurrentAudioDeviceType (NullAudioIODeviceType::typeName, true);
    EXPECT_EQ (AudioDeviceWatch::getCurrentDeviceName (manager), NullAudioIODeviceType::deviceName);
}
