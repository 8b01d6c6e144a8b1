#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A row of five stars: pressing or dragging over a star sets the rating to its number (1 to 5);
    hovering previews it. The rating starts at 0 and no gesture sets it back to 0. Message thread
    only.
*/
class StarRatingComponent : public juce::Component
{
public:
    StarRatingComponent() = default;
    ~StarRatingComponent() override = default;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** A closed ten-point star filling the width of the area, its first tip at the top. */
    juce::Path createStarPath (juce::Rectangle<float> area) const;

    /** The number of the star whose square holds the point (right and bottom edges excluded);
        0 in the gaps and outside.
    */
    int hitTestRating (juce::Point<float> point) const;

    /** 0 for none, else 1 to 5. */
    int getRating() const { return rating; }

    /** Called with the new rating after a press or drag changed it. */
    std::function<void (int)> onRatingChanged;

private:
    juce::Rectangle<float> getStarArea (int star) const;
    void rateAt (juce::Point<float> point);

    int rating = 0;
    int hoverRating = 0;
    float starSize = 20.0f;
    float spacing = 8.0f;
    float left = 0.0f;
    float centreY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StarRatingComponent)
};
