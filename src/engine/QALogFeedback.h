#pragma once

#include <juce_core/juce_core.h>

/** A tester's verdict on a composition, given in the send-log dialog and written into the
    composition debug log.
*/
struct QALogFeedback
{
    /** Number of stars, 1 to 5; 0 when none was chosen. */
    int rating = 0;

    /** Free text, trimmed of white space at both ends; may be empty. */
    juce::String comment;
};
