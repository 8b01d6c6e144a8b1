/*
 * Defines the program's entry point, which creates and runs JUCEVideoPlayerApplication.
 */
#include "app/JUCEVideoPlayerApplication.h"

START_JUCE_APPLICATION (JUCEVideoPlayerApplication)
