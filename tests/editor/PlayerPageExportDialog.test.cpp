/*
 * Takes the page's export button through its pop-up to a finished WAV file, and checks the two
 * cases that must export nothing: no video, and Cancel. The fixture points the audio chooser at a
 * temporary folder, then each case follows the page's own state: callOutBox while the pop-up
 * shows, the chooser member once a file is being asked for, alertWindow when the export has ended.
 * These steps follow one another through the message loop, so the cases wait for each before
 * checking the next.
 */
#include "EditedPageTest.h"

#include "ui/ExportPopUp.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
/** The export dialog in its call-out box and the file chooser it leads to: run alone on the
    display, where no other program takes the keyboard focus. */
class ExportDialogTest : public EditedPageTest
{
protected:
    ExportDialogTest() { page.exportAudioChooser->defaultFolder = exports.getFolder(); }

    // A case can end with the box still open. It is dismissed and waited for here, while the page
    // and the exports folder still exist.
    ~ExportDialogTest() override
    {
        if (page.callOutBox != nullptr)
            page.callOutBox->exitModalState (0);
        waitUntilClosed();
    }

    // Returns null until a visible chooser is on the desktop, so it can be polled while the
    // chooser is still opening.
    static juce::FileChooserDialogBox* chooserPanel()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (GuiTestSupport::findDesktopComponent ([] (juce::Component& c)
            { return dynamic_cast<juce::FileChooserDialogBox*> (&c) != nullptr && c.isVisible(); }));
    }

    TemporaryFolder exports;
};
} // namespace

TEST_F (ExportDialogTest, WithoutAVideoNothingIsOffered)
{
    project.controller.setVideoUrl ({});
    page.onExportButtonClick();
    // The choices are also called directly, since there is no dialog to press them in.
    page.onExportAudioButtonClick();
    page.onExportVideoButtonClick();
    GuiTestSupport::flushMessages();

    EXPECT_EQ (page.callOutBox, nullptr);
    EXPECT_EQ (page.exportAudioChooser->chooser, nullptr);
    EXPECT_EQ (page.exportVideoChooser->chooser, nullptr);
}

TEST_F (ExportDialogTest, OpensCentredAboveThePagesMiddleAndItsAudioChoiceLeadsToTheFile)
{
    GuiTestSupport::ScopedOnDesktop shown (page);
    play();
    page.onExportButtonClick();
    auto* dialog = openCard<ExportPopUp>();
    ASSERT_NE (dialog, nullptr);
    auto& box = *page.callOutBox;

    EXPECT_EQ (dialog->getWidth(), 312);
    EXPECT_EQ (dialog->getHeight(), 254);
    // The box is as wide as the dialog, so on the 1280-pixel page its left edge is at (1280 - 312)
    // / 2 = 484.
    EXPECT_EQ (box.getScreenPosition() - page.getScreenPosition(), juce::Point<int> ((1280 - 312) / 2, 253));
    EXPECT_EQ (dialog->videoSection.extensionLabel.getText(), ".MP4");

    auto image = GuiTestSupport::snapshot (page);
    {
        juce::Graphics g (image);
        g.drawImageAt (GuiTestSupport::snapshot (box), box.getScreenX() - page.getScreenX(), box.getScreenY() - page.getScreenY());
    }
    GuiTestSupport::writePng (image, "export-dialog-on-page");

    // A chooses the audio export: the music stops, the box closes and the chooser proposes the file.
    EXPECT_TRUE (dialog->keyPressed (GuiTestSupport::x11KeyPress ('a')));
    ASSERT_TRUE (waitUntilClosed());
    expectStopped();
    ASSERT_TRUE (GuiTestSupport::runUntil ([]
        { return chooserPanel() != nullptr; }));
    auto& files = *DialogTestSupport::findChild<juce::FileBrowserComponent> (*chooserPanel());
    EXPECT_EQ (files.getSelectedFile (0), exports.getChildFile ("clip - " + juce::String (project.packages.current->name) + ".wav"));

    // A name other than the proposed one shows that the file follows what the user typed.
    files.setFileName ("mix.wav");
    DialogTestSupport::click (*DialogTestSupport::findButton (*chooserPanel(), "Save"));
    // The alert marks the end of the export; the file is read after it.
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return page.alertWindow != nullptr; }));

    juce::WavAudioFormat format;
    const std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::FileInputStream (exports.getChildFile ("mix.wav")), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ ((size_t) reader->lengthInSamples, project.song().getLength());
}

TEST_F (ExportDialogTest, CancelClosesTheDialogWithoutExporting)
{
    page.onExportButtonClick();
    auto* dialog = openCard<ExportPopUp>();
    ASSERT_NE (dialog, nullptr);

    DialogTestSupport::click (*DialogTestSupport::findButton (*dialog, "Cancel"));
    ASSERT_TRUE (waitUntilClosed());
    EXPECT_EQ (page.exportAudioChooser->chooser, nullptr);
    EXPECT_EQ (page.exportVideoChooser->chooser, nullptr);
}
