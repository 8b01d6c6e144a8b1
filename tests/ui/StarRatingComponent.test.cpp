/*
 * Checks a row of five stars that turns pointer positions into a rating. hitTestRating maps a
 * point to a star or to 0, presses and drags store the result and report it through
 * onRatingChanged, and moves merely preview it. The fixture collects the reported values, so tests
 * can tell a stored rating from a preview.
 */
#include "ui/StarRatingComponent.h"

#include "DialogTestSupport.h"

#include <vector>

using namespace DialogTestSupport;

namespace
{
class StarRatingComponentTest : public DialogTest
{
protected:
    StarRatingComponentTest()
    {
        stars.setSize (368, 28);
        stars.onRatingChanged = [this] (int rating)
        { changes.push_back (rating); };
    }

    void press (float x, float y = 14.0f) { stars.mouseDown (mouseEventAt (stars, { x, y })); }

    StarRatingComponent stars;
    std::vector<int> changes;
};
} // namespace

TEST_F (StarRatingComponentTest, SquaresOfTwentyFourPixelsWithGapsHitTheirStarOnly)
{
    struct Case
    {
        juce::Point<float> point;
        int star;
    };

    // Squares start every 32.4 pixels, at 0, 32.4, 64.8, 97.2 and 129.6, and span y = 2 to 26. The
    // last one ends at 153.6, which is why 153.5 still counts and 154 does not.
    const Case cases[] = {
        { { 0.0f, 2.0f }, 1 }, // left and top edges belong to the square
        { { 23.9f, 25.9f }, 1 },
        { { 24.0f, 14.0f }, 0 }, // right edge excluded
        { { 28.0f, 14.0f }, 0 }, // in the gap
        { { 32.4f, 14.0f }, 2 },
        { { 64.85f, 14.0f }, 3 },
        { { 97.25f, 14.0f }, 4 },
        { { 129.65f, 14.0f }, 5 },
        { { 153.5f, 14.0f }, 5 },
        { { 154.0f, 14.0f }, 0 }, // past the last star
        { { 10.0f, 1.9f }, 0 },   // above the row
        { { 10.0f, 26.0f }, 0 },  // bottom edge excluded
    };

    for (const auto& c : cases)
        EXPECT_EQ (stars.hitTestRating (c.point), c.star) << c.point.toString();
}

TEST_F (StarRatingComponentTest, PressOrDragSetsTheRatingAndReportsOnlyChanges)
{
    EXPECT_EQ (stars.getRating(), 0);

    press (28.0f); // gap
    press (40.0f);
    press (44.0f); // same star again
    stars.mouseDrag (mouseEventAt (stars, { 140.0f, 14.0f }));
    // A drag that leaves the stars neither clears nor reports anything, so the rating stays at 5.
    // x = 40 and 44 both lie in star 2, which spans 32.4 to 56.4, and are reported once.
    stars.mouseDrag (mouseEventAt (stars, { 300.0f, 14.0f })); // outside every star

    EXPECT_EQ (changes, (std::vector<int>{ 2, 5 }));
    EXPECT_EQ (stars.getRating(), 5);
}

TEST_F (StarRatingComponentTest, StarPathIsATenPointStarWithItsTipAtTheTop)
{
    const auto path = stars.createStarPath ({ 0.0f, 0.0f, 20.0f, 20.0f });
    const auto bounds = path.getBounds();

    EXPECT_NEAR (bounds.getY(), 0.0f, 1.0e-4f) << "the first tip touches the top";
    EXPECT_TRUE (path.contains (10.0f, 10.0f));
    // The point on the centre line near the bottom falls into the notch, while the mirrored point
    // near the top is inside the tip.
    EXPECT_FALSE (path.contains (10.0f, 19.0f)) << "between the two lower tips";
    EXPECT_TRUE (path.contains (10.0f, 1.0f));
}

TEST_F (StarRatingComponentTest, HoverPreviewsARatingUntilThePointerLeaves)
{
    press (40.0f); // rating 2
    // These are the middles of stars 4 and 3, with their left edges 97.2 and 64.8 rounded to whole
    // pixels.
    const auto star4 = juce::Point<int> (97 + 12, 14);
    const auto star3 = juce::Point<int> (65 + 12, 14);

    stars.mouseMove (mouseEventAt (stars, { 100.0f, 14.0f }));
    auto image = GuiTestSupport::snapshot (stars, "stars_hovering_four");
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, star4.x, star4.y, ColorProperties::yellow));
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, star3.x, star3.y, ColorProperties::yellow));

    // Over a gap there is no star to preview, so the drawing falls back to the stored rating of 2
    // and star 3 turns empty.
    stars.mouseMove (mouseEventAt (stars, { 28.0f, 14.0f })); // into a gap
    image = GuiTestSupport::snapshot (stars);
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, star3.x, star3.y, ColorProperties::deepBlue500));

    // The preview is raised again so that mouseExit has something to remove.
    stars.mouseMove (mouseEventAt (stars, { 100.0f, 14.0f }));
    stars.mouseExit (mouseEventAt (stars, { 400.0f, 14.0f }));
    image = GuiTestSupport::snapshot (stars, "stars_rated_two");
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 12 + 32, 14, ColorProperties::yellow));
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, star3.x, star3.y, ColorProperties::deepBlue500));
    EXPECT_EQ (stars.getRating(), 2);
    // Only the press was reported; none of the hovering reached the callback.
    EXPECT_EQ (changes, std::vector<int>{ 2 });
}
