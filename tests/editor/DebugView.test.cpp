/*
 * Checks the panel that shows the engine's text report on the selected section's part. A test
 * composes the project, selects a section and compares the editor's text with a report built
 * directly from the song. The panel changes its text in update(), so a test calls that after each
 * composition or selection it wants to see. The later tests cover the layout and the copy button.
 */
#include "editor/DebugView.h"

#include "PageTestSupport.h"

#include "engine/CompositionDebugText.h"

using namespace PageTestSupport;

namespace
{
class DebugViewTest : public EditorTestSupport::TimelineTest
{
protected:
    // The button and editor bounds expected in the layout test follow from this size.
    DebugViewTest() { panel.setSize (324, 300); }

    /** The engine's report on the part it composed for the section. */
    juce::String reportFor (const SectionSettings& section)
    {
        // Parts are matched by the id of their time marker, not by index, as composing again
        // replaces them.
        for (const auto& part : project.song().scoreController->score->parts)
            if (part.timeMarker.uniqueId == section.timeMarker.uniqueId)
                return buildScorePartDebugText (&project.song(), &part);

        ADD_FAILURE() << "no part for the section";
        return {};
    }

    void select (const SectionSettings* section)
    {
        panel.setSelectedSection (section);
        panel.update();
    }

    juce::String shown() const { return panel.reportEditor->getText(); }

    // Declared before the panel, which holds pointers to its kernel and controller, and so
    // destroyed after it.
    ComposedProject project;
    DebugView panel{ &project.kernel, &project.controller };
};
} // namespace

TEST_F (DebugViewTest, ShowsTheReportOnTheSelectedSectionsPartAndRefreshesItAfterEveryRender)
{
    project.compose (30.0);
    panel.update();
    EXPECT_TRUE (shown().isEmpty()) << "nothing selected yet";

    select (&project.section (2));
    EXPECT_EQ (shown(), reportFor (project.section (2)));
    EXPECT_TRUE (shown().isNotEmpty());

    // Composed again (hidden or not), the report follows the new part of the same section.
    project.compose (40.0);
    // No new selection is made here: the panel has to find the new part from the section it
    // remembers.
    panel.update();
    EXPECT_EQ (shown(), reportFor (project.section (2)));
}

TEST_F (DebugViewTest, SectionWhosePartStartsElsewhereGetsTheMissingPartReport)
{
    project.compose (30.0);
    // The section keeps its id but now starts half a bar unit away from its part. The id alone is
    // therefore not enough for a match, and the report is the one for a null part.
    project.section (1).timeMarker.scoreTime.fraction = 0.5;
    select (&project.section (1));
    EXPECT_EQ (shown(), buildScorePartDebugText (&project.song(), nullptr));
}

TEST_F (DebugViewTest, SelectionFollowsTheSectionAcrossACopiedProjectAndIsDroppedWithIt)
{
    project.compose (30.0);
    // A full copy of the project data, taken while section 3 still exists, so it can be put back
    // with its ids.
    const auto before = project.controller.projectData;
    select (&project.section (3));
    const auto report = shown();

    // Removed: the report stays as it was; the freed section is never read.
    ASSERT_TRUE (project.controller.removeSectionAtIndex (3));
    project.compose (30.0);
    panel.update();
    EXPECT_EQ (shown(), report);

    // Put back whole, as undo does: new sections at new addresses, the same ids.
    project.controller.projectData = before;
    project.compose (30.0);
    panel.update();
    EXPECT_EQ (shown(), reportFor (project.section (3)));
}

TEST_F (DebugViewTest, WithoutAScoreSongNothingChanges)
{
    // Nothing has been composed, so there is no song to report on and the selection leaves the
    // editor empty.
    select (&project.section (0));
    EXPECT_TRUE (shown().isEmpty());
}

TEST_F (DebugViewTest, ButtonsSitBottomRightUnderTheReportInAnOrangeFrame)
{
    // In the 324 by 300 panel, "Copy log" ends at 318 and 294, 6 pixels from the right and bottom
    // edges. "Rate it" ends at 258, 8 pixels to its left, and the report stops at 264, 6 above
    // both.
    EXPECT_EQ (panel.copyButton->getBounds(), juce::Rectangle<int> (266, 270, 52, 24));
    EXPECT_EQ (panel.sendLogButton->getBounds(), juce::Rectangle<int> (186, 270, 72, 24));
    EXPECT_EQ (panel.reportEditor->getBounds(), juce::Rectangle<int> (0, 0, 324, 264));
    EXPECT_EQ (panel.copyButton->getButtonText(), "Copy log");
    EXPECT_EQ (panel.sendLogButton->getButtonText(), "Rate it");
    EXPECT_TRUE (panel.reportEditor->isReadOnly());
    EXPECT_TRUE (panel.reportEditor->isMultiLine());

    project.compose (30.0);
    select (&project.section (2));
    const auto image = galleryShot (panel, "qa-panel");
    // Row 299 is the last row of the panel, where the frame runs.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 299, juce::Colours::orange));
}

TEST_F (DebugViewTest, CopyPutsTheWholeReportOnTheClipboard)
{
    project.compose (30.0);
    select (&project.section (2));
    // Puts known text on the clipboard first, so a button that does nothing cannot pass on
    // leftovers.
    juce::SystemClipboard::copyTextToClipboard ("before");

    GuiTestSupport::click (*panel.copyButton);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), shown());
}
