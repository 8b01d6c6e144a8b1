/*
 * Draws and measures the JUCE controls that use this look-and-feel, in the palette of
 * ColorProperties and the fonts of DesignProperties. The constructor sets colours that the
 * framework's own drawing looks up; JUCE calls the overrides while a control is laid out or
 * painted, and they take their state from the control passed in. File-local helpers do the work
 * for drawable buttons and alert texts, and drawIcon serves both buttons and menu rows. Painting
 * stores nothing in this class, but drawIcon leaves its transform on the drawable it is given.
 */
#include "ui/CustomLookAndFeel.h"

#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

namespace
{
using DesignProperties::FontType;

constexpr float cornerSize = 8.0f;
constexpr int iconSize = 20;

juce::Font controlFont()
{
    return DesignProperties::getFont (FontType::Control);
}

juce::String twoDigits (int value)
{
    return (value < 10 ? "0" : "") + juce::String (value);
}

// Rounds the top pair and the bottom pair of corners separately; a pair that isn't rounded stays
// square, which lets neighbouring menu rows meet in straight edges.
void fillRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool topCorners, bool bottomCorners)
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), corner, corner, topCorners, topCorners, bottomCorners, bottomCorners);
    g.fillPath (path);
}

void drawGradientPlate (juce::Graphics& g, juce::Colour colour, juce::uint8 alpha, float width, float height)
{
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (alpha), 0.0f, height, colour.brighter (0.2f).withAlpha (alpha), 0.0f, 0.0f, false));
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);

    // A one-pixel light rim along the top and sides, open at the bottom.
    const juce::Graphics::ScopedSaveState state (g);
    juce::Path plate;
    plate.addRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
    g.reduceClipRegion (plate);

    juce::Path rim (plate);
    rim.addRoundedRectangle (1.0f, 1.0f, width - 2.0f, height - 1.0f, cornerSize);
    // With even-odd winding the inner rectangle cuts a hole in the outer one. It is 2 pixels
    // narrower but reaches down to the plate's bottom edge (1 + height - 1), so a strip remains at
    // the top and sides and none at the bottom. Only the shadow of that strip is painted, not the
    // strip itself.
    rim.setUsingNonZeroWinding (false);
    juce::DropShadow (ColorProperties::white.withAlpha (0.3f), 1, { 0, 1 }).drawForPath (g, rim);
}

// Draws text alone, an icon alone or both as one centred group. The icon's side comes from the
// button's iconOnRight property, and the text colour's alpha also fades the icon, so a disabled
// button's content dims as a whole.
void drawDrawableButtonContent (juce::Graphics& g, juce::DrawableButton& button, juce::Colour textColour)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto text = button.getButtonText();
    const auto font = controlFont();
    g.setFont (font);
    g.setColour (textColour);

    auto* image = button.getNormalImage();

    if (image == nullptr)
    {
        g.drawFittedText (text, 0, 0, width, height, juce::Justification::centred, 1);
        return;
    }

    const auto gap = text.isNotEmpty() ? 6.0f : 0.0f;
    const auto textWidth = font.getStringWidthFloat (text);
    // With 50 pixels of text in a 120-pixel button the group is 6 + 50 + 20 = 76 wide and starts
    // at 22: icon at 22, text at 48. With iconOnRight the text is at 22 and the icon at 78.
    const auto contentWidth = textWidth > 0.0f ? gap + textWidth + (float) iconSize : (float) iconSize;
    const auto start = (int) (((float) width - contentWidth) / 2.0f);
    const bool iconOnRight = button.getProperties().getWithDefault ("iconOnRight", false);

    int iconX = start, textX = start + (int) gap + iconSize;

    if (iconOnRight)
    {
        textX = start;
        iconX = textWidth > 0.0f ? start + (int) textWidth + (int) gap : start;
    }

    const juce::Rectangle<int> iconArea (iconX, (height - iconSize) / 2, iconSize, iconSize);
    CustomLookAndFeel::drawIcon (g, iconArea.toFloat(), *image, textColour.getFloatAlpha());

    if (textWidth > 0.0f)
    {
        g.setColour (textColour);
        g.drawFittedText (text, textX, 0, width - textX, height, juce::Justification::left, 1);
    }
}

/** The text laid out within the width in as few lines as it needs, made as narrow as that number
    of lines allows, so that they share the words evenly. */
juce::TextLayout layOutBalanced (const juce::AttributedString& text, float width)
{
    juce::TextLayout layout;
    layout.createLayout (text, width);
    const auto lines = layout.getNumLines();
    auto narrow = 0.0f;

    // Halves the range between a width that is too narrow and one that keeps the line count, until
    // they are within a pixel. For two lines in 300 pixels it tries 150 first: three lines there
    // raise the lower end to 150, two bring the upper end down to it. A single line needs no
    // search.
    while (lines > 1 && width - narrow > 1.0f)
    {
        const auto middle = (narrow + width) / 2.0f;
        layout.createLayout (text, middle);
        (layout.getNumLines() > lines ? narrow : width) = middle;
    }

    // The last trial may have been a failed one, so the layout is made again at the upper end,
    // which is known to keep the line count.
    layout.createLayout (text, width);
    return layout;
}

/** Draws the alert's title and, one empty line below, its message, centred across the area;
    false when the message cannot be had. The framework keeps the message to itself, apart from
    the accessible description: the title, ". " and the message. */
bool drawAlertTexts (juce::Graphics& g, const juce::AlertWindow& alert, const juce::Font& titleFont, const juce::Font& messageFont, juce::Rectangle<float> area)
{
    const auto prefix = alert.getName() + ". ";
    const auto description = alert.getDescription();

    // Without this form the message can't be told apart from the title, and the caller falls back
    // to the framework's own layout.
    if (!description.startsWith (prefix))
        return false;

    const auto centred = [&alert] (const juce::String& text, const juce::Font& font)
    {
        juce::AttributedString string;
        string.append (text, font, alert.findColour (juce::AlertWindow::textColourId));
        string.setJustification (juce::Justification::centredTop);
        return string;
    };

    const auto title = layOutBalanced (centred (alert.getName(), titleFont), area.getWidth());
    title.draw (g, area);
    // For a title Save and a message Done the description is "Save. Done", and cutting the 6
    // characters of the prefix leaves Done. The message starts below the title's laid-out height,
    // however many lines that took, plus one line of the message font.
    layOutBalanced (centred (description.substring (prefix.length()), messageFont), area.getWidth()).draw (g, area.withTrimmedTop (title.getHeight() + messageFont.getHeight()));
    return true;
}
} // namespace

CustomLookAndFeel::CustomLookAndFeel()
{
    // The scheme goes first: setting it writes the framework's standard colours anew from these
    // nine entries, which would undo a setColour made before it. The entries count by position:
    // window, widget and menu background, outline, text, fill, highlighted text, highlighted fill
    // and menu text.
    setColourScheme ({ ColorProperties::backgroundColor, ColorProperties::itemColor, ColorProperties::highlightedItemColor, ColorProperties::highlightedItemColor, ColorProperties::white, ColorProperties::electricBlue, ColorProperties::white, ColorProperties::electricBlue, ColorProperties::white });

    // Lists and entry fields are set into the dialog's panel, one shade darker.
    for (const auto id : { (int) juce::ListBox::backgroundColourId, (int) juce::FileBrowserComponent::filenameBoxBackgroundColourId })
        setColour (id, ColorProperties::backgroundColor);

    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, ColorProperties::white);
    setColour (juce::FileChooserDialogBox::titleTextColourId, ColorProperties::white);
    // A transparent background lets JUCE make the menu's window non-opaque where the desktop
    // allows it, so the corners outside the rounded plate stay clear; fillOpaqueMenuGround covers
    // the other case.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour());
}

//==============================================================================
void CustomLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isHighlighted, bool isDown)
{
    auto colour = ColorProperties::highlightedItemColor;

    if (isDown)
        colour = colour.darker (0.1f);
    else if (isHighlighted)
        colour = colour.brighter (0.04f);

    g.setColour (colour);
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), cornerSize);
}

juce::Font CustomLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return controlFont();
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (controlFont());
    g.setColour (ColorProperties::white.withAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto alpha = button.isEnabled() ? 1.0f : 0.5f;
    const auto top = (float) ((button.getHeight() - 20) / 2);

    g.setColour (ColorProperties::highlightedItemColor.withAlpha (alpha));
    g.drawRoundedRectangle (0.0f, top, 32.0f, 20.0f, 10.0f, 1.0f);

    const bool on = button.getToggleState();

    if (on)
    {
        g.setColour (ColorProperties::electricBlue.withAlpha (alpha));
        g.fillRoundedRectangle (1.0f, top + 1.0f, 30.0f, 18.0f, 8.0f);
    }

    g.setColour (ColorProperties::white.withAlpha (alpha));
    // The 16-pixel knob keeps 2 pixels to the track's end on both sides: from 2 to 18 when off,
    // from 14 to 30 of 32 when on.
    g.fillEllipse (on ? 14.0f : 2.0f, top + 2.0f, 16.0f, 16.0f);

    g.setFont (controlFont());
    g.drawFittedText (button.getButtonText(), 40, 0, button.getWidth() - 34, button.getHeight(), juce::Justification::left, 1);
}

void CustomLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown)
{
    const auto chosen = button.findColour (juce::DrawableButton::backgroundColourId);
    // An all-zero colour means that none was chosen and gives the gradient plate. A transparent
    // colour with other channels set, such as 0x00ffffff, counts as a choice and is drawn flat.
    const bool gradient = chosen.getARGB() == 0;
    auto colour = gradient ? ColorProperties::electricBlue : chosen;

    if (isDown)
        colour = colour.darker (0.1f);
    else if (isHighlighted)
        colour = colour.brighter (0.08f);

    const bool enabled = button.isEnabled();
    const auto alpha = enabled ? colour.getAlpha() : (juce::uint8) 0x80;
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    if (gradient)
    {
        drawGradientPlate (g, colour, alpha, width, height);
    }
    else
    {
        g.setColour (colour.withAlpha (alpha));
        g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
    }

    drawDrawableButtonContent (g, button, enabled ? ColorProperties::white : ColorProperties::white.withAlpha ((juce::uint8) 0x80));
}

//==============================================================================
void CustomLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto width = (float) alert.getWidth();
    const auto height = (float) alert.getHeight();

    g.setColour (ColorProperties::deepBlue500);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, cornerSize);
    g.setColour (ColorProperties::deepBlue900);
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), cornerSize);

    // The framework's layout balances the title's line against the message's, which breaks a
    // title set larger than the message, and its text area can lag behind the box's width: the
    // texts are laid out again, centred across the box less the margins.
    const auto textLeft = textArea.getX() + 48;
    // textLeft is taken off both sides, so the texts centre on the box itself: with a text area at
    // 12 in a 500-pixel box they get 380 pixels from 60. The limits at 0 keep a small box from
    // giving a negative size.
    const juce::Rectangle<int> messageArea (textLeft, textArea.getY(), juce::jmax (alert.getWidth() - 2 * textLeft, 0), juce::jmax (textArea.getHeight(), 0));

    if (!drawAlertTexts (g, alert, getAlertWindowTitleFont(), getAlertWindowMessageFont(), messageArea.toFloat()))
        textLayout.draw (g, messageArea.toFloat());
}

int CustomLookAndFeel::getAlertWindowButtonHeight()
{
    return 40;
}

// JUCE measures the alert's texts with this font and the message font, and drawAlertBox draws with
// the same two, so a change here affects both the box's size and the drawing.
juce::Font CustomLookAndFeel::getAlertWindowTitleFont()
{
    return DesignProperties::getFont (FontType::Title);
}

juce::Font CustomLookAndFeel::getAlertWindowMessageFont()
{
    return DesignProperties::getFont (FontType::Subtitle);
}

juce::Font CustomLookAndFeel::getAlertWindowFont()
{
    return DesignProperties::getFont (FontType::Caption);
}

//==============================================================================
void CustomLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    fillOpaqueMenuGround (g);
    g.setColour (ColorProperties::highlightedItemColor);
    g.fillRoundedRectangle (0.0f, 1.5f, (float) juce::jmax (width, 0), (float) juce::jmax (height - 3, 0), cornerSize);
}

// Paints one row over the menu's plate. The rounding goes by ID, not by position: the row with ID
// 1 gets the round top, even when it also ends a column, so a menu has to give that ID to its
// first item.
void CustomLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    const juce::Rectangle<float> r ((float) area.getX() + 1.0f, (float) area.getY() + 0.5f, (float) juce::jmax (area.getWidth() - 2, 0), (float) juce::jmax (area.getHeight() - 1, 0));

    g.setColour (isHighlighted ? ColorProperties::highlightedItemColor : ColorProperties::backgroundColor);

    // The first item rounds the top of the menu, the last one of a column its bottom.
    if (item.itemID == 1)
        fillRoundedRectangle (g, r, cornerSize, true, false);
    else if (item.shouldBreakAfter)
        fillRoundedRectangle (g, r, cornerSize, false, true);
    else
        g.fillRect (r);

    auto textX = (int) r.getX();

    if (item.image != nullptr)
    {
        // In a 40-pixel row r is 39 high, so the icon gets a 27-pixel square 6 pixels in, and the
        // text starts one row height to the right.
        drawIcon (g, { r.getX() + 6.0f, r.getY() + 6.0f, r.getHeight() - 12.0f, r.getHeight() - 12.0f }, *item.image, 1.0f);
        textX = (int) ((float) (int) r.getX() + r.getHeight());
    }

    g.setFont (controlFont());
    g.setColour (ColorProperties::titleTextColor);
    g.drawFittedText (item.text, textX, (int) r.getY(), (int) r.getWidth(), (int) r.getHeight(), juce::Justification::left, 1);
}

// Only the height is set; the width stays as the caller passed it in.
void CustomLookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int, int&, int& idealHeight)
{
    idealHeight = 40;
}

//==============================================================================
void CustomLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (ColorProperties::deepBlue700);
}

int CustomLookAndFeel::getMenuBarItemWidth (juce::MenuBarComponent&, int, const juce::String&)
{
    return 74;
}

juce::Font CustomLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return controlFont();
}

int CustomLookAndFeel::getDefaultMenuBarHeight()
{
    return 32;
}

void CustomLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex, const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent& menuBar)
{
    if (isMouseOverItem || isMenuOpen)
    {
        g.setColour (ColorProperties::deepBlue500);
        g.fillRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0), cornerSize);
    }

    g.setFont (getMenuBarFont (menuBar, itemIndex, itemText));
    g.setColour (ColorProperties::white);
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1);
}

//==============================================================================
void CustomLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    const auto innerWidth = (float) juce::jmax (width - 2, 0);
    const auto innerHeight = (float) juce::jmax (height - 2, 0);

    g.setColour (ColorProperties::highlightedItemColor);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);

    if (isButtonDown)
        g.setColour (ColorProperties::itemColor.darker (0.1f));
    else
        g.setColour (box.isMouseOver (false) ? ColorProperties::itemColor : ColorProperties::backgroundColor);

    g.fillRoundedRectangle (1.0f, 1.0f, innerWidth, innerHeight, cornerSize);

    // The arrow is placed from the inner right edge: in a box of 200 by 40, cx is 199 and cy 20,
    // so it runs from 179 to 189 and from 17.5 down to 22.5.
    const auto cx = innerWidth + 1.0f;
    const auto cy = innerHeight / 2.0f + 1.0f;
    juce::Path arrow;
    arrow.startNewSubPath (cx - 20.0f, cy - 2.5f);
    arrow.lineTo (cx - 15.0f, cy + 2.5f);
    arrow.lineTo (cx - 10.0f, cy - 2.5f);
    g.setColour (ColorProperties::titleTextColor);
    g.strokePath (arrow, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setFont (getComboBoxFont (box));
    g.setColour (ColorProperties::white);
    g.drawFittedText (box.getText(), (int) ((float) height + 1.0f), 1, (int) innerWidth, (int) innerHeight, juce::Justification::left, 1);
}

juce::Font CustomLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return controlFont();
}

void CustomLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label&)
{
    // The box draws its own text; its label never gets an area.
}

//==============================================================================
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.setColour (ColorProperties::itemColor);
    g.fillRoundedRectangle ((float) x, (float) y + (float) (height - 3) / 2.0f, (float) width, 3.0f, 1.5f);

    // Centres the 5-pixel thumb on the value: position 100 gives 97.5. The limits count from 0
    // without x, which fits because getSliderLayout hands out the slider's whole local area, where
    // x is 0.
    const auto thumbX = juce::jlimit (0.0f, (float) width, sliderPos - 2.5f);
    g.setColour (slider.isMouseButtonDown (false) ? ColorProperties::itemDownColor : ColorProperties::itemColor);
    g.fillRoundedRectangle (thumbX, (float) y + (float) height / 4.0f, 5.0f, (float) height / 2.0f, 1.25f);

    const auto labelWidth = (double) width / 6.0;
    const auto labelTop = (int) (0.75 * height);
    const auto labelHeight = (int) ((double) height / 4.0);

    g.setFont (controlFont());
    g.setColour (ColorProperties::darkTextColor);
    g.drawFittedText (valueToTimeString (slider.getValue()), 0, labelTop, (int) labelWidth, labelHeight, juce::Justification::bottomLeft, 1);
    g.drawFittedText (valueToTimeString (slider.getMaximum()), (int) (width - labelWidth), labelTop, (int) labelWidth, labelHeight, juce::Justification::bottomRight, 1);
}

juce::Slider::SliderLayout CustomLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // The text box area stays empty, so the slider shows no value box; drawLinearSlider writes the
    // times itself.
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

//==============================================================================
void CustomLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics& g, const juce::Path& path, juce::Image&)
{
    g.setColour (ColorProperties::highlightedItemColor.brighter (0.2f));
    g.fillPath (path);
}

int CustomLookAndFeel::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 6;
}

float CustomLookAndFeel::getCallOutBoxCornerSize (const juce::CallOutBox&)
{
    return cornerSize;
}

//==============================================================================
juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only the framework's placeholder name for the default sans-serif face is replaced; a font
    // that names another typeface goes to the base class.
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName())
        return LookAndFeel_V4::getTypefaceForFont (font);

    return DesignProperties::getFont (font.isBold() ? FontType::BodyLarge : FontType::Body).getTypefacePtr();
}

juce::AttributedString CustomLookAndFeel::createFileChooserHeaderText (const juce::String& title, const juce::String& instructions)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (title, DesignProperties::getFont (FontType::Subtitle), findColour (juce::FileChooserDialogBox::titleTextColourId));

    if (instructions.isNotEmpty())
        text.append ("\n\n" + instructions, DesignProperties::getFont (FontType::Body), ColorProperties::titleTextColor);

    return text;
}

// Without see-through windows the corners around the rounded plate would be left unpainted; with
// them the fill is skipped so that they stay clear.
void CustomLookAndFeel::fillOpaqueMenuGround (juce::Graphics& g)
{
    if (!juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (ColorProperties::backgroundColor);
}

//==============================================================================
void CustomLookAndFeel::drawIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Drawable& drawable, float opacity)
{
    const auto bounds = drawable.getDrawableBounds();

    // An empty drawable would divide by zero below; the identity clears a transform left by an
    // earlier call.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
    {
        drawable.setTransform ({});
    }
    else
    {
        // Never above 1, so a small icon keeps its size. A 40 by 20 drawing in a 20 by 20 area
        // gets min (1, 0.5, 1) = 0.5 and becomes 20 by 10, centred with 5 pixels above and below.
        const auto scale = juce::jmin (1.0f, area.getWidth() / bounds.getWidth(), area.getHeight() / bounds.getHeight());
        // The order matters: the drawing's corner goes to the origin, is scaled there, and only
        // then moves to its centred place, so the final offset isn't scaled. setTransform replaces
        // the previous transform, so repeated paints don't add up.
        drawable.setTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                   .scaled (scale)
                                   .translated (area.getX() + (area.getWidth() - scale * bounds.getWidth()) / 2.0f,
                                       area.getY() + (area.getHeight() - scale * bounds.getHeight()) / 2.0f));
    }

    drawable.draw (g, opacity);
}

// Gives minutes, seconds and hundredths, cut off rather than rounded: 75.5 becomes 01:15:50. There
// is no hour field, so minutes run past 59: 3725 seconds read 62:05:00.
juce::String CustomLookAndFeel::valueToTimeString (double seconds)
{
    const auto total = (int) std::floor (seconds);
    const auto minutes = (int) std::floor (total / 60.0);
    const auto wholeSeconds = total - minutes * 60;
    const auto hundredths = (int) std::floor ((seconds - total) * 100.0);
    return twoDigits (minutes) + ":" + twoDigits (wholeSeconds) + ":" + twoDigits (hundredths);
}
