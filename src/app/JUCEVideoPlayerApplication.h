#pragma once

#include "app/SingleInstance.h"
#include "app/SizeLimitedWindow.h"
#include "services/Server.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainComponent;

/**
    The application object: names the program, keeps one instance per user and data folder,
    owns the one server client of the run, builds the main window (and with it every service and
    page) and hands a project named on the command line, or by a later launch, to the main
    component. Every quit request goes through systemRequestedQuit, which asks
    MainComponent::willQuit. Once the quit is decided no launch is taken; one taken before but
    seen only after the decision calls the quit off and its project opens instead (on the editing
    page: before it, the project would only wait for a sign-in that the quit ends). A launch made
    once the quit is decided waits until this instance has gone and then runs (see SingleInstance).

    The server client outlives the window: the main component and its pages point to it.
    Message thread only.
*/
class JUCEVideoPlayerApplication : public juce::JUCEApplication
{
public:
    JUCEVideoPlayerApplication() = default;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** The single-instance rule is kept by SingleInstance, per user and data folder, instead of
        the framework's machine-wide lock, which on this system drops a later launch's command line. */
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    /** Opens the project the command line names (see LaunchArguments), relative paths taken from
        workingDirectory; anything else is ignored. */
    void openFile (juce::String commandLine, juce::File workingDirectory);

    //==============================================================================
    /** The one top-level window; its content is the main component. */
    class MainWindow : public SizeLimitedWindow
    {
    public:
        MainWindow (const juce::String& name, Server& server);
        ~MainWindow() override;

        void closeButtonPressed() override;

        MainComponent& getMainComponent() const noexcept { return *mainComponent; }

    private:
        std::unique_ptr<MainComponent> mainComponent;
        /** Shows the tooltip of whatever control the pointer rests on, in any of the program's windows. */
        juce::TooltipWindow tooltipWindow;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    /** Quits without asking: later launches are no longer taken. */
    void quitNow();

    /** After every launch taken before quitNow has been seen: quits, or opens the project such a
        launch named instead. */
    void finishQuit();

    /** Goes last, after the window and the server client have waited for their threads and
        requests, and holds its name until the process ends: a launch during that teardown
        waits, never runs beside it on the same data folder. */
    std::unique_ptr<SingleInstance> singleInstance;
    Server server;
    std::unique_ptr<MainWindow> mainWindow;
    /** From quitNow until finishQuit. */
    bool leaving = false;
    /** The project the last launch seen while leaving named. */
    juce::URL lateProject;
};
