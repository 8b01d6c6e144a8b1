#pragma once

#include <cstdint>

/** What the demo Sound Universe generator makes; the same options always give the same bytes. */
struct DemoUniverseOptions
{
    /** Fixes every generated signal, hence every file and hash. */
    uint32_t seed = 1;
    /** Packages 101, 102, ...; at most 99. */
    int packageCount = 1;
    /**
        Loops of each part name (A, B and C) in every package, at least 5: they cycle through
        drums with a kick, drums without, bass line, chords and melody.
    */
    int loopsPerPartName = 5;
};
