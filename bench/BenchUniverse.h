#pragma once

#include "DemoUniverseLibrary.h"
#include "RenderBenchSupport.h"

/**
    The generated Sound Universe a benchmark runs on, read as the engine sees it, with package 101
    current: in the folder the command line names with "--universe FOLDER" (kept), else in a
    fresh temporary folder removed at the end.
*/
class BenchUniverse
{
public:
    BenchUniverse (int argc, char** argv, const DemoUniverseOptions& options)
        : given (argc == 3 && juce::String (argv[1]) == "--universe")
        , root (given ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])
                      : juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("melodrift-bench", "", false))
        , universe (DemoUniverse::generate (root, options))
        , library (universe)
    {
        assets.current = library.findPackage (101);
    }

    ~BenchUniverse()
    {
        if (! given)
            root.deleteRecursively();
    }

    const bool given;
    const juce::File root;
    const DemoUniverse universe;
    DemoUniverseLibrary library;
    RenderBenchSupport::CurrentPackage assets;
};
