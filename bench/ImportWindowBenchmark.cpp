// import_window_benchmark: the real program on a private virtual display against the loopback
// stand-in imports a long generated video through its file chooser, as a user does. Meanwhile the
// pointer moves on and off the "Save Project" button every 50 ms and the screen is read until
// the button shows the hover colour it should: the longest wait is how long the window could
// not repaint. The import ends when the timeline shows the sections composed for the video.
// Prints name=value lines.
//
// usage: import_window_benchmark [--seconds N] [--app FILE]   (another build of the program)

#include "ApplicationRun.h"
#include "LongVideo.h"
#include "PrivateDisplay.h"
#include "ProgramUser.h"
#include "ServedUniverse.h"
#include "app/MainComponent.h"
#include "editor/VideoAreaLayout.h"

#include <cstdlib>
#include <iostream>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

/** The "Save Project" button on the screen, and whether it shows the pointer over it. */
class HoverProbe
{
public:
    explicit HoverProbe (PrivateDisplay& displayToUse) : display (displayToUse)
    {
        const auto size = display.getSession().grabScreen().getBounds();
        const auto layout = VideoAreaLayout::forSize (size.getWidth(), size.getHeight() - MainComponent::menuBarHeight);
        button = layout.saveButton.translated (0, MainComponent::menuBarHeight);
        away = layout.logo.translated (0, MainComponent::menuBarHeight).getCentre();
    }

    /** Reads the button's colour with the pointer away and then over it; false when they do not differ. */
    bool calibrate()
    {
        moveAway();
        std::this_thread::sleep_for (500ms);
        plain = colour();
        moveOver();
        return ProgramUser::waitFor ([this]
            {
            hovered = colour();
            return hovered != plain; },
            10s);
    }

    /** Moves the pointer to the other place and waits until the button has followed; the wait in seconds. */
    double toggle (std::chrono::seconds limit)
    {
        over = ! over;
        over ? moveOver() : moveAway();
        const auto start = Clock::now();
        const auto wanted = over ? hovered : plain;

        while (colour() != wanted && Clock::now() - start < limit)
            std::this_thread::sleep_for (5ms);

        return secondsSince (start);
    }

private:
    // Beside the button's text, inside its rounded face.
    juce::Colour colour() const { return display.getSession().grabScreen().getPixelAt (button.getX() + 10, button.getCentreY()); }
    void moveOver() { move (button.getCentre()); }
    void moveAway() { move (away); }
    void move (juce::Point<int> point) { display.xdotool ({ "mousemove", std::to_string (point.x), std::to_string (point.y) }); }

    PrivateDisplay& display;
    juce::Rectangle<int> button;
    juce::Point<int> away;
    juce::Colour plain, hovered;
    bool over = true;
};

void print (const char* name, double value)
{
    std::cout << name << "=" << value << std::endl;
}

void require (bool condition, const char* what)
{
    if (! condition)
        throw std::runtime_error (what);
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 7200.0;
    juce::File executable (MELODRIFT_APP_EXECUTABLE);

    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::string (argv[i]) == "--seconds")
            seconds = std::atof (argv[i + 1]);
        else if (std::string (argv[i]) == "--app")
            executable = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i + 1]);
    }

    const juce::File folder (juce::File (MELODRIFT_BENCH_FOLDER).getChildFile ("import-window"));
    folder.deleteRecursively();
    folder.createDirectory();
    const auto video = makeLongVideo (folder, seconds);
    require (video != juce::File(), "cannot make the video");

    ServedUniverse served (folder);
    PrivateDisplay display (1280, 800);
    ApplicationRun run (folder.getChildFile ("run"), executable, served.server.getBaseUrl());
    run.placeAssets (served.universe);
    run.launch (display);
    ProgramUser user (display, run.getProcess());
    require (user.waitForPage (ShownPage::Page::login) && user.logIn (served.account.username, served.account.password), "cannot sign in");
    require (user.waitForPage (ShownPage::Page::editing, 300s), "no editing page");

    HoverProbe probe (display);
    require (probe.calibrate(), "the button does not show the pointer over it");
    require (user.importVideo (video.getFullPathName().toStdString()), "cannot choose the video");

    const auto chosen = Clock::now();
    double longest = 0.0;
    auto composed = false;

    while (! composed && Clock::now() - chosen < 900s)
    {
        longest = std::max (longest, probe.toggle (900s));
        composed = user.waitForComposedMusic (0ms);
        std::this_thread::sleep_for (50ms);
    }

    const auto toMusic = secondsSince (chosen);
    require (composed, "no music composed for the video");

    print ("video_s", seconds);
    print ("chosen_to_music_s", toMusic);
    print ("window_unresponsive_s", longest);
    run.getProcess().terminate();
    folder.deleteRecursively();
    return EXIT_SUCCESS;
}
