/*
 * Keeps drawing and hit-testing on one geometry: resized() sets the star size, gap and centre
 * line, and getStarArea() turns them into the squares that both paint() and hitTestRating() use.
 * Moving the mouse changes only hoverRating, which paint() prefers over rating while it is above
 * 0. Pressing and dragging go through rateAt(), which changes rating and reports it.
 */
#include "ui/StarRatingComponent.h"

#include "ui/ColorProperties.h"

namespace
{
constexpr int numStars = 5;
} // namespace

void StarRatingComponent::resized()
{
    // Stars are at most 24 pixels and otherwise leave 2 pixels free above and below: a height of
    // 20 gives stars of 16 with gaps of 5.6.
    starSize = juce::jmin (24.0f, (float) getHeight() - 4.0f);
    spacing = 0.35f * starSize;
    left = 0.0f;
    centreY = (float) getHeight() * 0.5f;
}

juce::Rectangle<float> StarRatingComponent::getStarArea (int star) const
{
    // Stars count from 1, so star 1 starts at left; with stars of 24 and gaps of 8.4, star 3
    // starts at 64.8.
    return { left + (float) (star - 1) * (starSize + spacing), centreY - starSize / 2.0f, starSize, starSize };
}

int StarRatingComponent::hitTestRating (juce::Point<float> point) const
{
    for (int star = 1; star <= numStars; ++star)
        if (getStarArea (star).contains (point))
            return star;

    return 0;
}

juce::Path StarRatingComponent::createStarPath (juce::Rectangle<float> area) const
{
    const auto centre = area.getCentre();
    const auto outer = area.getWidth() / 2.0f;
    juce::Path star;

    for (int k = 0; k < 10; ++k)
    {
        // Even points are tips at the full radius, odd ones the notches between them.
        const auto radius = k % 2 == 0 ? outer : 0.45f * outer;
        const auto angle = juce::degreesToRadians (-90.0f + 36.0f * (float) k);
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));

        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();
    return star;
}

void StarRatingComponent::mouseMove (const juce::MouseEvent& event)
{
    const auto hovered = hitTestRating (event.position);

    if (hovered != hoverRating)
    {
        hoverRating = hovered;
        repaint();
    }
}

void StarRatingComponent::mouseExit (const juce::MouseEvent&)
{
    hoverRating = 0;
    repaint();
}

void StarRatingComponent::mouseDown (const juce::MouseEvent& event)
{
    rateAt (event.position);
}

void StarRatingComponent::mouseDrag (const juce::MouseEvent& event)
{
    rateAt (event.position);
}

void StarRatingComponent::rateAt (juce::Point<float> point)
{
    const auto hit = hitTestRating (point);

    // Crossing a gap keeps the rating, and dragging within one star does not report it again.
    if (hit == 0 || hit == rating)
        return;

    // Stored before the callback, so that getRating() already returns the new value there.
    rating = hit;
    repaint();

    if (onRatingChanged)
        onRatingChanged (rating);
}

void StarRatingComponent::paint (juce::Graphics& g)
{
    const auto shown = hoverRating > 0 ? hoverRating : rating;
    const juce::PathStrokeType outline (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (int star = 1; star <= numStars; ++star)
    {
        const bool lit = shown >= star;
        const auto path = createStarPath (getStarArea (star));

        g.setColour (lit ? ColorProperties::yellow : ColorProperties::deepBlue500);
        g.fillPath (path);
        g.setColour (ColorProperties::white.withAlpha ((juce::uint8) (lit ? 230 : 128)));
        g.strokePath (path, outline);
    }
}
