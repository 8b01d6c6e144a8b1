/*
 * Drives the choice of a music package on the editing page, both listening to one beforehand and
 * selecting it for the project. Pre-listening runs in the kernel's preview slot and leaves the
 * project's package and history alone. Selecting stops playback, composes the song anew at the
 * package's tempo and moves the section starts to keep their times. The history entries show which
 * of the two happened, and reading them also clears them for the next check.
 */
#include "EditedPageTest.h"

using namespace PageTestSupport;

namespace
{
using Type = ScorePartType;

class PlayerPageSoundUniverseTest : public EditedPageTest
{
protected:
    // The id has to be in the three-package library, since the result is dereferenced at once.
    static Package& package (int id) { return *threePackageLibrary().findPackage (id); }

    // Starts in list order as bar.beat text, where a section at the very beginning gives an empty
    // string.
    std::vector<std::string> starts()
    {
        std::vector<std::string> result;
        for (const auto& section : project.controller.projectData.sections.list)
            result.push_back (section->timeMarker.scoreTime.toString());
        return result;
    }

    std::vector<Type> types()
    {
        std::vector<Type> result;
        for (const auto& section : project.controller.projectData.sections.list)
            result.push_back (section->timeMarker.type);
        return result;
    }

    bool preListening() const { return project.kernel.isPlaying (Slot::preview); }
};
} // namespace

TEST_F (PlayerPageSoundUniverseTest, PreListeningStopsTheProjectAndAPressOnTheSoundingPackageStopsIt)
{
    auto& first = package (102);
    auto& second = package (103);

    // The project has to be playing first, or the pre-listen would have nothing to stop.
    play();
    page.onPreviewPackage (&first);
    expectStopped();
    EXPECT_TRUE (preListening());
    EXPECT_EQ (project.kernel.getPreviewedPackage(), &first);

    page.onPreviewPackage (&second);
    EXPECT_TRUE (preListening());
    EXPECT_EQ (project.kernel.getPreviewedPackage(), &second);
    // Moves the preview off its start, so that the position of 0 further down proves a restart and
    // not a resume.
    project.render (0.5);
    EXPECT_GT (project.kernel.getPosition (Slot::preview), 0);

    page.onPreviewPackage (&second);
    EXPECT_FALSE (preListening()) << "a second press on the sounding package stops it";

    page.onPreviewPackage (&second);
    EXPECT_TRUE (preListening());
    EXPECT_EQ (project.kernel.getPosition (Slot::preview), 0) << "from its start again";

    play();
    EXPECT_FALSE (preListening()) << "the video's start stops the pre-listen";

    page.onPreviewPackage (&first);
    page.onStopPreListen();
    EXPECT_FALSE (preListening());
    EXPECT_EQ (project.kernel.getPreviewedPackage(), nullptr);

    EXPECT_TRUE (newEntries().empty()) << "pre-listening changes nothing of the project";
    EXPECT_EQ (project.packages.current, demoLibrary().findPackage (101));
}

TEST_F (PlayerPageSoundUniverseTest, AnotherPackageRebuildsTheMusicWithTheSectionsKeepingTheirTimes)
{
    auto& next = package (102); // 96 bpm
    // At 120 bpm a bar lasts 2 s, so bars 4, 8, 12 and 14 are the 8, 16, 24 and 28 s used below.
    EXPECT_EQ (starts(), (std::vector<std::string>{ "", "4.0", "8.0", "12.0", "14.0" }));
    play();

    page.onPackageSelected (&next);
    expectStopped();
    EXPECT_EQ (project.packages.current, &next);
    EXPECT_EQ (project.controller.projectData.packageId, 102);
    EXPECT_EQ (area().mediaSelector->soundUniverseButton->getButtonText(), juce::String (next.name));
    EXPECT_EQ (project.song().package, &next);
    EXPECT_EQ (project.controller.tempo, 96.0);
    EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::SelectAudioTrack });

    // 0, 8, 16, 24 and 28 s are 0, 12.8, 25.6, 38.4 and 44.8 beats of 0.625 s, on even beats.
    EXPECT_EQ (starts(), (std::vector<std::string>{ "", "3.2", "6.2", "9.2", "11.2" }));
    // Each section must have found its part in the new song. The assertion stops at the first that
    // has not and names its index.
    for (size_t i = 0; i < sectionCount(); ++i)
        ASSERT_NE (partOf (*project.controller.projectData.sections.list[i]), nullptr) << i;

    // Choosing it again, or nothing, changes nothing.
    const auto* song = &project.song();
    // The one entry was already read above, so the list stays empty only if neither call records
    // another.
    page.onPackageSelected (&next);
    page.onPackageSelected (nullptr);
    EXPECT_TRUE (newEntries().empty());
    EXPECT_EQ (&project.song(), song);
}

TEST_F (PlayerPageSoundUniverseTest, APackageWithoutASoundLogoSilencesTheSonicLogoSections)
{
    // The logo pass comes first: it ends with the last section still a Sonic Logo, which the
    // second pass then turns into Silence. The passes use different packages because choosing the
    // current one again would change nothing.
    for (const auto withLogo : { true, false })
    {
        SCOPED_TRACE (withLogo ? "with a logo" : "without");
        auto& next = package (withLogo ? 102 : 103);
        // Filled only in the pass without a logo, before the package is selected, and destroyed at
        // the end of that pass, once the checks are done.
        std::optional<ScopedNoSonicLogo> noLogo;
        if (!withLogo)
            noLogo.emplace (next);

        page.onPackageSelected (&next);
        EXPECT_EQ (types(), (std::vector<Type>{ Type::Start, Type::BuildUp, Type::Climax, Type::BuildDown, withLogo ? Type::SonicLogo : Type::Silence }));
        EXPECT_EQ (newEntries(), std::vector<HistoryEvent>{ HistoryEvent::SelectAudioTrack });
    }
}
