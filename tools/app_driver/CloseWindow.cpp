// melodrift-close-window: asks every mapped window of a name to close as a window manager would,
// so the program runs its own quit path (xdotool can only destroy windows or kill clients).

#include "X11Session.h"

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: melodrift-close-window WINDOW_NAME   (on $DISPLAY)\n";
        return EXIT_FAILURE;
    }

    try
    {
        const auto* displayName = std::getenv ("DISPLAY");
        X11Session session (displayName != nullptr ? displayName : "");
        const auto windows = session.findWindows (argv[1]);

        for (const auto window : windows)
            session.requestClose (window);

        return windows.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
    }
    catch (const std::exception& e)
    {
        std::cerr << "melodrift-close-window: " << e.what() << "\n";
        return EXIT_FAILURE;
    }
}
