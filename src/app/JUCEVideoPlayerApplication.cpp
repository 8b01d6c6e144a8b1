#include "app/JUCEVideoPlayerApplication.h"

#include "app/LaunchArguments.h"
#include "app/MainComponent.h"
#include "media/PrivateTemporaryFolder.h"
#include "services/CrashLog.h"
#include "services/DirManager.h"
#include "services/SecretServiceCredentialStore.h"

#include <limits>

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

    const auto role = singleInstance->claim (thisLaunch, [] (SingleInstance::HandOff launch)
        { juce::MessageManager::callAsync ([launch]
              {
                    if (auto* app = dynamic_cast<JUCEVideoPlayerApplication*> (getInstance()))
                        app->openFile (launch.commandLine, launch.workingDirectory); }); });

    if (role == SingleInstance::Role::handedOver)
    {
        quit();
        return;
    }

    // What runs that were killed or crashed left in the temporary folder (a video's sound can
    // take gigabytes) goes before this run makes its own.
    PrivateTemporaryFolder::removeAbandoned();

    mainWindow = std::make_unique<MainWindow> (getApplicationName(), server);
    CrashLog::install();
    openFile (commandLine, thisLaunch.workingDirectory);
}

void JUCEVideoPlayerApplication::shutdown()
{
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
    if (mainWindow == nullptr)
    {
        quit();
        return;
    }

    mainWindow->getMainComponent().willQuit ([] (bool mayQuit)
        {
            if (mayQuit)
                quit(); });
}

void JUCEVideoPlayerApplication::openFile (juce::String commandLine, juce::File workingDirectory)
{
    if (mainWindow == nullptr)
        return;

    if (const auto project = LaunchArguments::projectFile (commandLine, workingDirectory))
        mainWindow->getMainComponent().loadProject (juce::URL (*project));
}

//==============================================================================
JUCEVideoPlayerApplication::MainWindow::MainWindow (const juce::String& name, Server& server)
    : DocumentWindow (name, juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), DocumentWindow::allButtons)
    , mainComponent (std::make_unique<MainComponent> (server, SecretServiceCredentialStore::connect()))
{
    setUsingNativeTitleBar (true);
    // The keys belong to the page on show: the window, given the focus back by the display, passes
    // it on rather than keeping it from the page.
    setWantsKeyboardFocus (false);
    setContentNonOwned (mainComponent.get(), true);
    setResizable (true, true);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setBounds (display->userArea);

    setName (name + " - v" + JUCEApplication::getInstance()->getApplicationVersion());
    setVisible (true);
    setResizeLimits (800, 600, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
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
