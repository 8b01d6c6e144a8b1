// Writes a demo Sound Universe into a folder for benchmarks, manual runs and the demo.
//
//   melodrift_demo_universe --out <folder> [--seed N] [--packages N] [--loops-per-part N]

#include "DemoUniverse.h"

#include <iostream>

namespace
{
// Exit code 2 stands for wrong arguments, while a failed generation returns 1.
int usage()
{
    std::cerr << "usage: melodrift_demo_universe --out <folder> [--seed N] [--packages N] [--loops-per-part N]\n";
    return 2;
}

bool readNumber (const juce::String& text, int minimum, int& result)
{
    // Digits only, so signs and spaces are refused. Nine digits are at most 999999999, which fits
    // an int, so the conversion cannot overflow.
    if (! text.containsOnly ("0123456789") || text.isEmpty() || text.length() > 9)
        return false;

    result = text.getIntValue();
    return result >= minimum;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::File out;
    DemoUniverseOptions options;

    // Takes the arguments in pairs of key and value. An unknown key or a refused number ends in
    // the usage text.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String key (argv[i]), value (argv[i + 1]);
        int number = 0;

        // A relative path is resolved against the working directory; an absolute one is used as it
        // is.
        if (key == "--out")
            out = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (key == "--seed" && readNumber (value, 0, number))
            options.seed = static_cast<uint32_t> (number);
        else if (key == "--packages" && readNumber (value, 1, number))
            options.packageCount = number;
        else if (key == "--loops-per-part" && readNumber (value, 1, number))
            options.loopsPerPartName = number;
        else
            return usage();
    }

    // With the program name counted, complete pairs make argc odd. A lone "--out" gives argc 2,
    // skips the loop and is caught here.
    if (argc % 2 == 0 || out == juce::File())
        return usage();

    try
    {
        const auto universe = DemoUniverse::generate (out, options);
        std::cout << "catalogue=" << universe.getCatalogueFile().getFullPathName() << "\n"
                  << "assets=" << universe.getAssetsFolder().getFullPathName() << "\n"
                  << "manifest=" << universe.getManifestFile().getFullPathName() << "\n"
                  << "packages=" << universe.getCatalogue().at ("packages").size() << "\n"
                  << "samples=" << universe.getCatalogue().at ("samples").size() << "\n"
                  << "files=" << universe.getFiles().size() << "\n";
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "melodrift_demo_universe: " << error.what() << "\n";
        return 1;
    }
}
