/*
 * Draws the empty video area's invitation and turns a file drag into a call of onFileDropped. A
 * drag passes through fileDragEnter, which shows the dark overlay, then fileDragMove, which keeps
 * it fitted, and ends in fileDragExit or filesDropped, which both hide it.
 */
#include "editor/VideoPlaceholder.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/VideoFormats.h"

namespace
{
std::unique_ptr<juce::Label> makeLabel (const juce::String& text, DesignProperties::FontType font, juce::Colour colour)
{
    auto label = std::make_unique<juce::Label>();
    label->setText (text, juce::dontSendNotification);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (DesignProperties::getFont (font));
    label->setColour (juce::Label::textColourId, colour);
    return label;
}
} // namespace

VideoPlaceholder::VideoPlaceholder()
    : browseButton (std::make_unique<juce::TextButton> ("Or browse your drive", juce::String()))
    , titleLabel (makeLabel ("Drag and drop video file to upload", DesignProperties::FontType::Title, ColorProperties::white))
    , adviceLabel (makeLabel ("For best results, video uploads should be at least 1080p (1920 x 1080 pixels) in MP4 format.", DesignProperties::FontType::Body, ColorProperties::grey))
    , dragOverlay (std::make_unique<juce::DrawableRectangle>())
{
    browseButton->setButtonText ("Or browse your drive");
    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*adviceLabel);
    addAndMakeVisible (*browseButton);

    dragOverlay->setFill (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    // The overlay covers the drop zone during a drag. If it took the mouse, it would become the
    // component under the pointer and the drop zone would lose the drag.
    dragOverlay->setInterceptsMouseClicks (false, false);
    dragOverlay->setVisible (false);
}

VideoPlaceholder::~VideoPlaceholder() = default;

void VideoPlaceholder::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::deepBlue700);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 32.0f);
}

void VideoPlaceholder::resized()
{
    const auto width = getWidth();
    const auto half = getHeight() / 2;
    // The rows are placed around the middle: at a height of 400 the title spans 124 to 156, the
    // advice 184 to 208 and the button 236 to 276.
    titleLabel->setBounds (0, half - 76, width, 32);
    adviceLabel->setBounds (0, half - 16, width, 24);
    browseButton->setBounds ((width - 145) / 2, half + 36, 145, 40);
}

//==============================================================================
bool VideoPlaceholder::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1 && VideoFormats::isSupportedFile (files[0]);
}

void VideoPlaceholder::filesDropped (const juce::StringArray& files, int, int)
{
    // Hidden before the checks, so a drop that is turned down does not leave the window dark.
    dragOverlay->setVisible (false);

    if (files.isEmpty() || !VideoFormats::isSupportedFile (files[0]))
        return;

    const juce::File file (files[0]);

    // The extension test looks at the name only; this rules out folders and files that have
    // vanished.
    if (file.existsAsFile() && onFileDropped)
        onFileDropped (file);
}

void VideoPlaceholder::fileDragEnter (const juce::StringArray& files, int, int)
{
    if (isInterestedInFileDrag (files))
        showOverlay();
}

void VideoPlaceholder::fileDragMove (const juce::StringArray&, int, int)
{
    fitOverlay();
}

void VideoPlaceholder::fileDragExit (const juce::StringArray&)
{
    dragOverlay->setVisible (false);
}

void VideoPlaceholder::showOverlay()
{
    auto* window = getTopLevelComponent();

    // The overlay joins the window on the first drag, because the constructor runs before this
    // component has a window. Later drags reuse it unless the drop zone has moved to another
    // window.
    if (dragOverlay->getParentComponent() != window)
        window->addAndMakeVisible (*dragOverlay);

    fitOverlay();
    // false keeps the overlay from taking the keyboard focus.
    dragOverlay->toFront (false);
    dragOverlay->setVisible (true);
    window->repaint();
}

void VideoPlaceholder::fitOverlay()
{
    // The shape is set together with the bounds, so the first frame of a drag is already dark.
    if (auto* window = dragOverlay->getParentComponent())
    {
        const auto area = window->getLocalBounds().toFloat();
        dragOverlay->setBounds (window->getLocalBounds());
        dragOverlay->setRectangle (juce::Parallelogram<float> (area));
    }
}
