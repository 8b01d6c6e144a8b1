#pragma once

#include "ui/ExportSection.h"
#include "ui/PopUpBase.h"

#include <functional>

/** The "Export project" choice: a video row, an audio row and "Cancel", shown in a call-out box
    under the editing page's export button. V and A choose by key, Command+E closes the box.
    The choice is reported once through the two callbacks; the host closes the box. Message
    thread only.
*/
class ExportPopUp : public PopUpBase
{
public:
    /** The video row shows the video's extension (with its dot, in capitals) as its file type. */
    explicit ExportPopUp (juce::String videoExtension);
    ~ExportPopUp() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** The host fills both before the dialog is shown. */
    std::function<void()> onExportAudio;
    std::function<void()> onExportVideo;

    ExportSection videoSection;
    ExportSection audioSection;

private:
    void choose (const std::function<void()>& callback);

    juce::TextButton cancelButton;
    bool hasAnswered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPopUp)
};
