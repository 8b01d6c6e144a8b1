#include "timeline/SectionView.h"

#include "timeline/SectionStyle.h"
#include "ui/DesignProperties.h"
#include "ui/ResourceIcon.h"

#include <algorithm>

SectionView::SectionView (SectionViewDelegate* viewDelegate, size_t sectionIndex, SectionSettings* sectionSettings)
    : delegate (viewDelegate)
    , settings (sectionSettings)
    , eraseButton (std::make_unique<EraseSectionButton> (sectionSettings))
    , startHandle (std::make_unique<SectionHandle> (SectionHandle::Side::start, sectionSettings))
    , endHandle (std::make_unique<SectionHandle> (SectionHandle::Side::end, sectionSettings))
    // Born with its text: a label told a new text posts a message, which a strip of many
    // blocks would queue by the thousand.
    , nameLabel (std::make_unique<juce::Label> (juce::String(), SectionStyle::nameOf (sectionSettings->timeMarker.type)))
    , brandMelodyMark (std::make_unique<juce::ImageComponent> (juce::String()))
    , index (sectionIndex)
{
    nameLabel->setInterceptsMouseClicks (false, true);
    brandMelodyMark->setImage (ResourceIcon::getImage ("brand_melody_png"));
    // A press on the mark belongs to the block, like one on the name.
    brandMelodyMark->setInterceptsMouseClicks (false, false);

    addAndMakeVisible (*startHandle);
    addAndMakeVisible (*endHandle);
    addAndMakeVisible (*brandMelodyMark);
    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*eraseButton);

    eraseButton->onClick = [this]
    { delegate->wantsToEraseSection (this, true); };

    eraseButton->setVisible (false);
    startHandle->setVisible (false);
    endHandle->setVisible (false);
}

SectionView::~SectionView()
{
    brandMelodyMark.reset();
    nameLabel.reset();
    endHandle.reset();
    startHandle.reset();
    eraseButton.reset();
}

//==============================================================================
void SectionView::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (isInHandleZone (event.x) ? juce::MouseCursor::LeftRightResizeCursor
                                             : juce::MouseCursor::ParentCursor);
}

void SectionView::mouseEnter (const juce::MouseEvent&)
{
    startHandle->setVisible (!isFirst);
    endHandle->setVisible (!isLast);
    // The only section cannot be erased from its block.
    eraseButton->setVisible (!(isFirst && isLast));
}

void SectionView::mouseExit (const juce::MouseEvent&)
{
    startHandle->setVisible (false);
    endHandle->setVisible (false);
    isResizing = false;
    // Moving onto the erase button leaves the block but must keep the button.
    eraseButton->setVisible (isMouseOver (true));
}

void SectionView::mouseDown (const juce::MouseEvent& event)
{
    mouseDownX = event.x;
}

void SectionView::mouseDrag (const juce::MouseEvent& event)
{
    if (isInHandleZone (event.x) && !isResizing && !isMoving)
    {
        isEndHandle = getWidth() - handleWidth <= event.x;
        isResizing = true;
    }
    else
    {
        // Also the later events of a handle drag: the block shows its dragged form throughout.
        isMoving = true;
        startHandle->setVisible (false);
        endHandle->setVisible (false);
        repaint();
    }

    if (isResizing)
    {
        delegate->onSectionHandleDrag (this, isEndHandle, fractionOfStrip (getX() + event.x), false);
        return;
    }

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    delegate->onSectionDrag (this, fractionOfStrip (event.x - mouseDownX), false);
}

void SectionView::mouseUp (const juce::MouseEvent& event)
{
    const auto wasResizing = isResizing;
    const auto wasMoving = isMoving;
    isResizing = false;
    isMoving = false;
    repaint();

    // Each report may lead the page to rebuild the blocks, so nothing here touches this block after one.
    auto* const target = delegate;

    if (wasResizing)
        return target->onSectionHandleDrag (this, isEndHandle, fractionOfStrip (getX() + event.x), true);

    if (wasMoving)
        return target->onSectionDrag (this, fractionOfStrip (event.x - mouseDownX), true);

    const auto now = clock();
    const auto isDoubleClick = now - lastClickTime < doubleClickInterval;
    lastClickTime = now;

    juce::Component::SafePointer<SectionView> self (this);
    target->didSelectPart (this);

    if (isDoubleClick && self != nullptr)
        target->didDoubleSelectSection (this);
}

//==============================================================================
void SectionView::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // A dragged block shrinks by 4 pixels on every side.
    const auto inset = isMoving ? 5.5f : 1.5f;
    const juce::Rectangle<float> area (inset, inset, std::max (0.0f, width - 2.0f * inset), std::max (0.0f, height - 2.0f * inset));
    const auto type = settings->timeMarker.type;

    g.setColour (SectionStyle::colourOf (type));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (SectionStyle::outlineColourOf (type));
    g.drawRoundedRectangle (area, 8.0f, 3.0f);
}

void SectionView::resized()
{
    brandMelodyMark->setVisible (settings->timeMarker.usesTheme);
    nameLabel->setText (SectionStyle::nameOf (settings->timeMarker.type), juce::dontSendNotification);
    partsPending = true;
    layOutPartsWhenShown();
}

void SectionView::moved()
{
    layOutPartsWhenShown();
}

void SectionView::layOutPartsWhenShown()
{
    // A block without width or beyond its strip's edges (past the video's end) shows nothing:
    // its parts wait until it shows, and it is nothing to present to assistive technology. The
    // strip of a large project holds mostly such blocks.
    const auto* strip = getParentComponent();
    const auto shown = !getLocalBounds().isEmpty() && (strip == nullptr || strip->getLocalBounds().intersects (getBounds()));
    setAccessible (shown);

    if (!shown || !partsPending)
        return;

    partsPending = false;
    const auto width = getWidth();
    const auto height = getHeight();
    const auto name = nameLabel->getText();

    nameLabel->setBounds (6, 6, width, 24);
    const auto font = DesignProperties::getFont (DesignProperties::FontType::Control);

    if (nameLabel->getFont() != font)
        nameLabel->setFont (font);

    const auto markX = (int) ((float) nameLabel->getX() + font.getStringWidthFloat (name) + 10.0f);
    brandMelodyMark->setBounds (markX, 9, 19, 19);

    eraseButton->setBounds ((int) ((float) (width - 24) - 6.0f), 6, 24, 24);
    startHandle->setBounds (0, 0, handleWidth, height);
    endHandle->setBounds (width - handleWidth, 0, handleWidth, height);
}

//==============================================================================
bool SectionView::isInHandleZone (int x) const
{
    const auto startWidth = startHandle->getWidth();
    const auto inStartZone = !isFirst && x < startWidth;
    const auto inEndZone = !isLast && x >= startWidth && x > endHandle->getX();
    return inStartZone || inEndZone;
}

float SectionView::fractionOfStrip (int stripX) const
{
    return (float) stripX / (float) getParentWidth();
}
