#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** Helpers for interface tests: a fixture that starts the framework's GUI side, snapshots
    written as PNG files into the build folder's gallery, pixel probes, key presses built as X11
    delivers them, and a way to put a component on the (virtual) desktop.

    Snapshots are drawn in-process with createComponentSnapshot, so they need no window manager;
    tests that open windows, menus or take the keyboard focus need the X display of the gui label.
*/
namespace GuiTestSupport
{
/** The folder that receives the snapshots: <build>/gallery/<suite>. */
inline juce::File getGalleryFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::String suite = info != nullptr ? info->test_suite_name() : "misc";
    return juce::File (MELODRIFT_GALLERY_DIR).getChildFile (suite);
}

/** Writes the image as <gallery>/<suite>/<name>.png; fails the test when it cannot. */
inline void writePng (const juce::Image& image, const juce::String& name)
{
    const auto folder = getGalleryFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, stream)) << file.getFullPathName();
}

/** The component drawn as it would appear on screen (children included), at scale 1. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Snapshots the component and keeps the picture in the gallery under the name. */
inline juce::Image snapshot (juce::Component& component, const juce::String& name)
{
    auto image = snapshot (component);
    writePng (image, name);
    return image;
}

/** An image of the given size painted by the function, starting fully transparent. */
inline juce::Image paintImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** Expects the pixel at (x, y) to be the colour, each channel within the tolerance. */
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    if (!image.getBounds().contains (x, y))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") lies outside the image";

    const auto actual = image.getPixelAt (x, y);
    const auto near = [tolerance] (int a, int b)
    { return std::abs (a - b) <= tolerance; };

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

/** The highest channel value (red, green or blue) of any pixel in the area: tells drawn text or
    a light icon from the plate under it without depending on glyph shapes.
*/
inline int brightestChannelIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int brightest = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            brightest = juce::jmax (brightest, (int) p.getRed(), (int) p.getGreen(), (int) p.getBlue());
        }

    return brightest;
}

/** The image composited over an opaque background, as it would show on a page of that colour. */
inline juce::Image flattenOn (const juce::Image& image, juce::Colour background)
{
    return paintImage (image.getWidth(), image.getHeight(), [&] (juce::Graphics& g)
        {
        g.fillAll (background);
        g.drawImageAt (image, 0, 0); });
}

/** Renders the component off-screen at the size with the look-and-feel, then detaches it. */
inline juce::Image renderWith (juce::Component& component, juce::LookAndFeel& lookAndFeel, int width, int height)
{
    component.setLookAndFeel (&lookAndFeel);
    component.setBounds (0, 0, width, height);
    auto image = snapshot (component);
    component.setLookAndFeel (nullptr);
    return image;
}

/** A key press as X11 delivers it: a letter's key code is the character typed (lower case
    unless Shift is held), Control keeps the key code and sends a control character as text, and
    the Command modifier is Control.
*/
inline juce::KeyPress x11KeyPress (juce::juce_wchar character, juce::ModifierKeys modifiers = {})
{
    const auto typed = modifiers.isShiftDown() ? juce::CharacterFunctions::toUpperCase (character)
                                               : juce::CharacterFunctions::toLowerCase (character);
    const bool control = modifiers.isCtrlDown() && juce::CharacterFunctions::isLetter (character);
    const auto text = control ? (juce::juce_wchar) (juce::CharacterFunctions::toUpperCase (character) - 'A' + 1) : typed;
    return juce::KeyPress ((int) typed, modifiers, text);
}

/** A mouse event at a position of the component, as the framework would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, 1, false);
}

/** Runs the message loop until the condition holds or the loop has been given up to the
    limit; returns whether the condition holds. A fallback against hangs, never a timing check.
*/
inline bool runUntil (const std::function<bool()>& condition, int limitMilliseconds = 30000)
{
    for (int waited = 0; !condition() && waited < limitMilliseconds; waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}

/** Runs every message posted so far (the queue is first in, first out). */
inline void flushMessages()
{
    bool reached = false;
    juce::MessageManager::callAsync ([&reached]
        { reached = true; });
    ASSERT_TRUE (runUntil ([&reached]
        { return reached; }));
}

/** Clicks the button as the framework does (on the message queue) and runs the click. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    flushMessages();
}

/** Puts a component on the desktop, visible, for as long as this object lives. */
class ScopedOnDesktop
{
public:
    explicit ScopedOnDesktop (juce::Component& componentToShow)
        : component (componentToShow)
    {
        component.setOpaque (true);
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~ScopedOnDesktop() { component.removeFromDesktop(); }

    ScopedOnDesktop (const ScopedOnDesktop&) = delete;
    ScopedOnDesktop& operator= (const ScopedOnDesktop&) = delete;

private:
    juce::Component& component;
};

/** Finds the first top-level window on the desktop that satisfies the predicate. */
inline juce::Component* findDesktopComponent (const std::function<bool (juce::Component&)>& predicate)
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && predicate (*c))
            return c;

    return nullptr;
}

/** Base of interface test suites: the framework's GUI side lives for the whole test. */
class GuiTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceGui;
};

/** Makes a bare virtual X server behave like a desktop: the framework looks up a few
    window-manager atoms only if they exist and then sends them even when they do not, so they are
    created (the connection stays open so that the server keeps them); and X errors are ignored as
    the framework does for a standalone application, which a test executable is not.
*/
class VirtualDesktop
{
public:
    VirtualDesktop();
    ~VirtualDesktop();

    VirtualDesktop (const VirtualDesktop&) = delete;
    VirtualDesktop& operator= (const VirtualDesktop&) = delete;

private:
    void* previousErrorHandler = nullptr;
    void* display = nullptr;
};

/** How many requests the framework has sent to the X display so far: the difference over some
    work tells how much of it went to the display (a round trip each for some). */
unsigned long displayRequestCount();

/** What a window on the desktop tells the window manager of its size (WM_NORMAL_HINTS). */
struct SizeHints
{
    /** 0 x 0 when the window asks for none. */
    juce::Point<int> minimum;
    /** The position and size the program gave the window, when the hints hold them. */
    std::optional<juce::Rectangle<int>> placement;
};

/** The window's size hints, read through the framework's own connection to the display: as the
    requests the framework has sent so far leave them. */
SizeHints readSizeHints (const juce::Component& window);

/** Base of suites that open windows, menus or take the keyboard focus (gui label, X display). */
class DesktopTest : public ::testing::Test
{
protected:
    VirtualDesktop virtualDesktop;
    juce::ScopedJuceInitialiser_GUI juceGui;
};
} // namespace GuiTestSupport
