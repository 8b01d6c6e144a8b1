// melodrift-demo-drive: runs the program on a private virtual display and drives it as a user
// would, for the demo run on a machine without a display: sign-in, synchronisation, video import
// and composition, saving the project, exporting the music as WAV and the video with it, a
// screenshot at each step, then the window's close request.
//
// usage: melodrift-demo-drive --app FILE --data DIR --account FILE --video FILE --project FILE --screenshots DIR

#include "PrivateDisplay.h"
#include "ProgramUser.h"
#include "SpawnedProcess.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

namespace
{
using namespace std::chrono_literals;

std::map<std::string, std::string> parse (int argc, char** argv)
{
    std::map<std::string, std::string> options;

    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];

    for (const auto* required : { "--app", "--data", "--account", "--video", "--project", "--screenshots" })
        if (options.count (required) == 0)
            throw std::runtime_error (std::string ("missing ") + required);

    return options;
}

class Demo
{
public:
    explicit Demo (const std::map<std::string, std::string>& options)
        : shots (juce::File (options.at ("--screenshots")))
        , video (options.at ("--video"))
        , project (options.at ("--project"))
        , display (1280, 800)
        , program ({ { options.at ("--app") },
              { { "DISPLAY", display.getName() },
                  { "XDG_DATA_HOME", options.at ("--data") },
                  // No password store on a machine without a desktop session.
                  { "DBUS_SESSION_BUS_ADDRESS", "unix:path=" + options.at ("--data") + "/no-bus" } },
              shots.getSiblingFile ("melodrift-output.txt").getFullPathName().toStdString() })
        , user (display, program)
    {
        shots.createDirectory();
        const auto account = nlohmann::json::parse (std::ifstream (options.at ("--account"))).at (0);
        username = account.at ("username").get<std::string>();
        password = account.at ("password").get<std::string>();
    }

    void run()
    {
        step ("the login page", user.waitForPage (ShownPage::Page::login), "1-login");
        step ("signing in", user.logIn (username, password), {});
        step ("synchronising the library up to the editing page", user.waitForPage (ShownPage::Page::editing, 300s), "2-editing");
        importVideo();
        saveProject();
        exportMusic ("Export audio", "a", ".wav", "4-audio-exported");
        exportMusic ("Export video", "v", ".mp4", "5-video-exported");
        step ("closing the window", user.closeMainWindow(), {});

        const auto ending = program.waitForExit (60s);
        step ("quitting", ending && ending->isCleanExit(), {});
    }

private:
    void importVideo()
    {
        step ("importing the video", user.importVideo (video), {});

        // The video's sections appear on the timeline, in their colours, once the music is composed.
        step ("composing the music", user.waitForComposedMusic(), "3-composed");
    }

    /** Saves the project through the save dialog, as Ctrl+S asks for a file the first time. */
    void saveProject()
    {
        display.key ("ctrl+s");
        step ("saving the project", user.chooseInFileDialog ("Save Melodrift file...", project.getFullPathName().toStdString()), {});
        step ("reading the saved project back", ProgramUser::waitFor ([this]
                                                    { return readsBack(); },
                                                    10s),
            {});
        std::cout << "Project:       " << project.getFullPathName() << std::endl;
    }

    /** Opens the export dialog with the Export button, picks its row by key, names the file in the chooser, and
        waits for the exported file and the program's message, which it answers. */
    void exportMusic (const std::string& chooserName, const std::string& rowKey, const juce::String& extension, const juce::String& screenshot)
    {
        // Named apart from the imported video, which an export may not replace.
        const auto file = project.getSiblingFile (project.getFileNameWithoutExtension() + " with music" + extension);
        const auto what = "exporting " + file.getFileName().toStdString();
        step (what, user.openExportDialog() && display.key (rowKey) && user.chooseInFileDialog (chooserName, file.getFullPathName().toStdString()), {});
        step ("writing " + file.getFileName().toStdString(), ProgramUser::waitFor ([&]
                                                                 { return file.existsAsFile() && user.waitForDialog (400, 220, 1s); },
                                                                 120s),
            screenshot);
        step ("answering the message", answerMessage(), {});
        std::cout << "Exported:      " << file.getFullPathName() << std::endl;
    }

    /** Clicks the one button of the program's 400 x 220 message card: 41 pixels high, 55 above its bottom edge. */
    bool answerMessage()
    {
        const auto card = user.dialogCard (400, 220);
        return display.click (card.getCentreX(), card.getBottom() - 55 + 20) && user.waitForNoWindow (ProgramUser::dialogWindowName, 10s);
    }

    bool readsBack() const
    {
        const auto document = nlohmann::json::parse (project.loadFileAsString().toStdString(), nullptr, false);
        return document.is_object() && document.value ("videoUrl", std::string()) == juce::URL (juce::File (video)).toString (false).toStdString();
    }

    void step (const std::string& what, bool succeeded, const juce::String& screenshot)
    {
        if (!succeeded)
        {
            keep ("failed");
            throw std::runtime_error (what + " did not succeed; see " + shots.getSiblingFile ("melodrift-output.txt").getFullPathName().toStdString());
        }

        std::cout << "Done: " << what << std::endl;

        if (screenshot.isNotEmpty())
            keep (screenshot);
    }

    void keep (const juce::String& name)
    {
        const auto file = shots.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (display.getSession().grabScreen(), stream);
    }

    juce::File shots;
    std::string video;
    juce::File project;
    PrivateDisplay display;
    SpawnedProcess program;
    ProgramUser user;
    std::string username;
    std::string password;
};
} // namespace

int main (int argc, char** argv)
{
    try
    {
        Demo (parse (argc, argv)).run();
        return EXIT_SUCCESS;
    }
    catch (const std::exception& e)
    {
        std::cerr << "melodrift-demo-drive: " << e.what() << std::endl;
        return EXIT_FAILURE;
    }
}
