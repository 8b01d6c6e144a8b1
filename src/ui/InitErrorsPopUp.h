#pragma once

#include "assets/InitError.h"
#include "ui/PopUpBase.h"

#include <memory>
#include <vector>

/** Lists the asset files that failed to download or to read, with a "Copy" button that puts the
    list on the clipboard and an "Ok" button that answers 1 through onClose, once. Shown modally
    in a FullscreenAlert. Message thread only.
*/
class InitErrorsPopUp : public PopUpBase
{
public:
    explicit InitErrorsPopUp (std::vector<InitError> const& errors);
    ~InitErrorsPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The list as shown: per record an optional "[id] name" line, an indented "[HTTP code] file"
        line and an empty line, every line ending with CR LF.
    */
    static juce::String formatErrorList (std::vector<InitError> const& errors);

private:
    /** Kept as built: the editor shows it with plain line feeds, "Copy" gives it with CR LF. */
    juce::String listText;
    juce::Font font;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::TextEditor> listEditor;
    std::unique_ptr<juce::TextButton> copyButton;
    std::unique_ptr<juce::DrawableButton> okButton;
    bool hasAnswered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InitErrorsPopUp)
};
