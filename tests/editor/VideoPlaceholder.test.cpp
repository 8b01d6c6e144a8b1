/*
 * Checks the drop zone for video files by calling its drag-and-drop methods directly, without a
 * real drag. The fixture puts the zone into a larger window, so the tests can see that the dark
 * overlay covers the window and not just the zone. A drag enters, may move, and then either exits
 * or drops; both endings must hide the overlay. Accepted files arrive through onFileDropped and
 * are collected in a list of paths.
 */
#include "editor/VideoPlaceholder.h"

#include "EditorTestSupport.h"
#include "TemporaryFolder.h"

using namespace EditorTestSupport;

namespace
{
/** The drop zone 400 x 300 inside an 800 x 600 window, which a drag darkens whole. */
class VideoPlaceholderTest : public TimelineTest
{
protected:
    VideoPlaceholderTest()
    {
        window.setSize (800, 600);
        window.addAndMakeVisible (placeholder);
        placeholder.setBounds (300, 100, 400, 300);
        // StringArray::add keeps duplicates, so a file handed on twice would show up as two
        // entries.
        placeholder.onFileDropped = [this] (const juce::File& file)
        { dropped.add (file.getFullPathName()); };
    }

    // Declared before the placeholder, so the parent window outlives its child when the members
    // are destroyed in reverse order.
    juce::Component window;
    VideoPlaceholder placeholder;
    juce::StringArray dropped;
    TemporaryFolder folder;
};
} // namespace

TEST_F (VideoPlaceholderTest, InvitationAdviceAndBrowseButtonAreCentredAroundTheMiddle)
{
    // The content runs from y 74 to 226, 152 high, which leaves (300 - 152) / 2 = 74 above and
    // below. The button's x is (400 - 145) / 2 = 127.5, cut to 127.
    EXPECT_EQ (placeholder.titleLabel->getBounds(), juce::Rectangle<int> (0, 74, 400, 32));
    EXPECT_EQ (placeholder.adviceLabel->getBounds(), juce::Rectangle<int> (0, 134, 400, 24));
    EXPECT_EQ (placeholder.browseButton->getBounds(), juce::Rectangle<int> (127, 186, 145, 40));
    EXPECT_EQ (placeholder.titleLabel->getText(), "Drag and drop video file to upload");
    EXPECT_EQ (placeholder.browseButton->getButtonText(), "Or browse your drive");

    placeholder.setSize (908, 492);
    const auto image = galleryShot (placeholder, "drop-zone");
    // x 454 is half of 908, and y 20 lies well above the centred text, so this pixel shows the
    // plain background.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 454, 20, ColorProperties::deepBlue700));
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, placeholder.titleLabel->getBounds()), 200) << "the invitation shows";
}

TEST_F (VideoPlaceholderTest, OnlyADragOfOneVideoFileIsWelcome)
{
    struct Case
    {
        juce::StringArray files;
        bool welcome;
    };

    // No file is created at these paths, so the answer during a drag depends on the names and
    // their number, not on what is on disk. The second name checks capitals and an extra dot.
    const Case cases[] = {
        { { "/videos/clip.mp4" }, true },
        { { "/videos/Clip.Final.MOV" }, true },
        { { "/videos/clip.mp4", "/videos/other.mp4" }, false },
        { { "/videos/clip.mkv" }, false },
        { {}, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (placeholder.isInterestedInFileDrag (c.files), c.welcome) << c.files.joinIntoString (",");

        // Called for unwelcome lists too, so the overlay must depend on the files and not merely
        // on a drag having entered.
        placeholder.fileDragEnter (c.files, 10, 10);
        EXPECT_EQ (placeholder.dragOverlay->isVisible(), c.welcome) << c.files.joinIntoString (",");
        placeholder.fileDragExit (c.files);
        EXPECT_FALSE (placeholder.dragOverlay->isVisible());
    }
}

TEST_F (VideoPlaceholderTest, DraggingAVideoDarkensTheWholeWindowUntilItLeaves)
{
    const juce::StringArray files{ "/videos/clip.mp4" };
    placeholder.fileDragEnter (files, 10, 10);

    // A child of the drop zone would be clipped to its 400 x 300, so the overlay has to belong to
    // the window.
    EXPECT_EQ (placeholder.dragOverlay->getParentComponent(), &window);
    EXPECT_EQ (placeholder.dragOverlay->getBounds(), window.getLocalBounds());
    EXPECT_EQ (window.getIndexOfChildComponent (placeholder.dragOverlay.get()), window.getNumChildComponents() - 1) << "in front";
    // Both start as true, so the check below passes only if the call really sets them to false.
    bool clicks = true, childClicks = true;
    placeholder.dragOverlay->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);

    // Black at half alpha over the window's white, far from the drop zone.
    const auto image = GuiTestSupport::flattenOn (GuiTestSupport::snapshot (window), juce::Colours::white);
    // Half of 255 is 127, which is 0x7f in each channel. The drop zone ends at y 400, so y 590 is
    // outside it.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 10, 590, juce::Colour (0xff7f7f7f)));

    window.setSize (1000, 700);
    // The overlay is compared with the window only after this move, so the test asks for a new fit
    // on the next drag movement, not at the resize itself.
    placeholder.fileDragMove (files, 20, 20);
    EXPECT_EQ (placeholder.dragOverlay->getBounds(), window.getLocalBounds()) << "follows the window";

    placeholder.fileDragExit (files);
    EXPECT_FALSE (placeholder.dragOverlay->isVisible());
}

TEST_F (VideoPlaceholderTest, DropHandsOnAnExistingVideoFileOnceAndClearsTheDarkening)
{
    // The content is plain text: a drop is judged by name and existence, not by whether the file
    // can be played.
    const auto video = folder.getChildFile ("My Clip.MOV");
    ASSERT_TRUE (video.replaceWithText ("not really a video"));
    const auto folderNamedLikeAVideo = folder.getChildFile ("folder.mp4");
    ASSERT_TRUE (folderNamedLikeAVideo.createDirectory());

    // One path is a directory, one is missing with a video extension, and one is missing with
    // another extension. None may reach the callback.
    for (const auto& ignored : { folderNamedLikeAVideo.getFullPathName(), folder.getChildFile ("gone.mp4").getFullPathName(), folder.getChildFile ("notes.txt").getFullPathName() })
    {
        placeholder.fileDragEnter ({ ignored }, 0, 0);
        // No fileDragExit comes before or after the drop, so filesDropped has to hide the overlay
        // itself, even for a file it ignores.
        placeholder.filesDropped ({ ignored }, 0, 0);
        EXPECT_FALSE (placeholder.dragOverlay->isVisible());
    }

    EXPECT_TRUE (dropped.isEmpty());

    placeholder.fileDragEnter ({ video.getFullPathName() }, 0, 0);
    placeholder.filesDropped ({ video.getFullPathName() }, 0, 0);
    EXPECT_EQ (dropped, juce::StringArray (video.getFullPathName()));
    EXPECT_FALSE (placeholder.dragOverlay->isVisible());
}
