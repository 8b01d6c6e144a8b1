# The fuzzing configuration (scripts/fuzz.sh): clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer on our own code, and only the JUCE modules the headless core links,
# compiled without instrumentation so that the whole configuration builds in a few minutes.
if (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message (FATAL_ERROR "MELODRIFT_FUZZING needs clang (CC=clang CXX=clang++)")
endif ()

set (CMAKE_BUILD_TYPE "" CACHE STRING "" FORCE)
add_compile_options (-O1 -gline-tables-only -fno-omit-frame-pointer "SHELL:-Xclang -fno-pch-timestamp")

# juce_graphics brings juce_events and juce_core; the audio modules are only included by code the
# fuzz targets never link, so their headers suffice.
set (MELODRIFT_JUCE_MODULES juce_core juce_events juce_graphics)

set (MELODRIFT_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# melodrift_instrument (TARGET ...): compiles targets with coverage feedback and the sanitizers.
function (melodrift_instrument)
    foreach (target ${ARGN})
        target_compile_options (${target} PRIVATE ${MELODRIFT_SANITIZERS} -fsanitize=fuzzer-no-link)
    endforeach ()
endfunction ()
