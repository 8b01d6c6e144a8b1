#include "app/JUCEVideoPlayerApplication.h"

#include "app/LaunchArguments.h"
#include "app/MainComponent.h"
#include "media/PrivateTemporaryFolder.h"
#include "services/CrashLog.h"
#include "services/DirManager.h"
#include "services/SecretServiceCredentialStore.h"

#include <cstdio>
#include <utility>

namespace
{
/** What a launch that neither runs nor was handed over says on its way out. */
const char* failureOf (SingleInstance::Role role)
{
    switch (role)
    {
        case SingleInstance::Role::refused:
            return "Melodrift is running but could not read this launch's command line.\n";
        case SingleInstance::Role::gaveUp:
            return "Melodrift is still running (quitting, or not answering) and did not take this launch: try again once it has closed.\n";
        case SingleInstance::Role::first:
        case SingleInstance::Role::handedOver:
            break;
    }

    return nullptr;
}
} // namespace

const juce::String JUCEVideoPlayerApplication::getApplicationName()
{
    return "Melodrift";
}

const juce::String JUCEVideoPlayerApplication::getApplicationVersion()
{
    return Server::programVersion;
}

bool JUCEVideoPlayerApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void JUCEVideoPlayerApplication::initialise (const juce::String& commandLine)
{
    const SingleInstance::HandOff thisLaunch{ juce::File::getCurrentWorkingDirectory(), commandLine };
    singleInstance = std::make_unique<SingleInstance> (SingleInstance::nameFor (DirManager::getDefaultAppDataRoot()));

    // A launch is taken only while its project can still be posted ahead of a quit.
    const auto role = singleInstance->claim (thisLaunch, [] (SingleInstance::HandOff launch)
        { return juce::MessageManager::callAsync ([launch]
              {
                    if (auto* app = dynamic_cast<JUCEVideoPlayerApplication*> (getInstance()))
                        app->openFile (launch.commandLine, launch.workingDirectory); }); });

    if (role != SingleInstance::Role::first)
    {
        if (const auto* failure = failureOf (role))
        {
            std::fputs (failure, stderr);
            setApplicationReturnValue (1);
        }

        quit();
        return;
    }

    // The last of the teardown (the log, written as static objects go) ends before a later
    // launch runs.
    singleInstance->holdNameUntilProcessEnds();

    // What runs that were killed or crashed left in the temporary folder (a video's sound can
    // take gigabytes) goes before this run makes its own.
    PrivateTemporaryFolder::removeAbandoned();

    mainWindow = std::make_unique<MainWindow> (getApplicationName(), server);
    CrashLog::install();
    openFile (commandLine, thisLaunch.workingDirectory);
}

void JUCEVideoPlayerApplication::shutdown()
{
    // Whichever way the quit came, no launch is taken from here on.
    if (singleInstance != nullptr)
        singleInstance->stopTakingHandOffs();

    // The teardown may wait for a request to end; the window goes from the screen first, at
    // once, since the message loop that would pass a hiding on to the display has ended.
    if (mainWindow != nullptr)
        mainWindow->removeFromDesktop();

    mainWindow.reset();
}

void JUCEVideoPlayerApplication::anotherInstanceStarted (const juce::String& commandLine)
{
    openFile (commandLine, juce::File::getCurrentWorkingDirectory());
}

void JUCEVideoPlayerApplication::systemRequestedQuit()
{
    if (leaving)
        return;

    if (mainWindow == nullptr)
    {
        quitNow();
        return;
    }

    mainWindow->getMainComponent().willQuit ([this] (bool mayQuit)
        {
            if (mayQuit)
                quitNow(); });
}

void JUCEVideoPlayerApplication::quitNow()
{
    // A launch taken before the stop has its project posted already, ahead of finishQuit; a
    // later one waits until this instance has gone, and then runs.
    leaving = true;
    singleInstance->stopTakingHandOffs();

    if (!juce::MessageManager::callAsync ([this]
            { finishQuit(); }))
        quit();
}

void JUCEVideoPlayerApplication::finishQuit()
{
    leaving = false;

    if (const auto project = std::exchange (lateProject, {}); !project.isEmpty() && mainWindow != nullptr && mainWindow->getMainComponent().openInsteadOfQuitting (project))
    {
        singleInstance->takeHandOffsAgain();
        return;
    }

    quit();
}

void JUCEVideoPlayerApplication::openFile (juce::String commandLine, juce::File workingDirectory)
{
    if (mainWindow == nullptr)
        return;

    const auto project = LaunchArguments::projectFile (commandLine, workingDirectory);

    if (!project)
        return;

    if (leaving)
        lateProject = juce::URL (*project);
    else
        mainWindow->getMainComponent().loadProject (juce::URL (*project));
}

//==============================================================================
JUCEVideoPlayerApplication::MainWindow::MainWindow (const juce::String& name, Server& server)
    : SizeLimitedWindow (name, juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), 800, 600)
    , mainComponent (std::make_unique<MainComponent> (server, SecretServiceCredentialStore::connect()))
{
    // The keys belong to the page on show: the window, given the focus back by the display, passes
    // it on rather than keeping it from the page.
    setWantsKeyboardFocus (false);
    setContentNonOwned (mainComponent.get(), true);

    // On a screen smaller than the smallest size the window takes that size.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setBoundsConstrained (display->userArea);

    setName (name + " - v" + JUCEApplication::getInstance()->getApplicationVersion());
    setVisible (true);
}

JUCEVideoPlayerApplication::MainWindow::~MainWindow()
{
    clearContentComponent();
    mainComponent.reset();
}

void JUCEVideoPlayerApplication::MainWindow::closeButtonPressed()
{
    JUCEApplication::getInstance()->systemRequestedQuit();
}
