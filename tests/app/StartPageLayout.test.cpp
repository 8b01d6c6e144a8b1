/*
 * Pins down the rectangles that the login and onboarding layouts compute from a page size. The
 * layouts are plain values returned by forSize, so no window is needed. Tiny and odd sizes are
 * included because rounding, and pages smaller than their contents, are where a rewritten formula
 * would first differ.
 */
#include "app/LoginPageLayout.h"
#include "app/OnBoardingPageLayout.h"

#include <gtest/gtest.h>

using Bounds = juce::Rectangle<int>;

TEST (LoginPageLayout, at900x600TheCardSitsBelowTheWordmarkWithTheStatusLineUnderIt)
{
    const auto layout = LoginPageLayout::forSize (900, 600);

    EXPECT_EQ (layout.background, Bounds (0, 0, 900, 600));
    // Centred across: (900 - 328) / 2 = 286. Down the page, 300 - 140 + 40 = 200.
    EXPECT_EQ (layout.card, Bounds (286, 200, 328, 280));
    EXPECT_EQ (layout.logo, Bounds (350, 60, 200, 120));
    EXPECT_EQ (layout.status, Bounds (286, 512, 328, 24));

    // Rows are relative to the card, not the page: 14 on each side of 300 makes up its width of
    // 328.
    const Bounds rows[] = { { 14, 14, 300, 20 }, { 14, 40, 300, 40 }, { 14, 86, 300, 20 }, { 14, 112, 300, 40 }, { 14, 174, 300, 40 }, { 14, 220, 300, 20 }, { 14, 250, 300, 20 } };

    for (size_t row = 0; row < std::size (rows); ++row)
        EXPECT_EQ (layout.rows[row], rows[row]) << row;
}

TEST (LoginPageLayout, oddAndTinySizesTruncateTowardZero)
{
    const auto odd = LoginPageLayout::forSize (901, 601);
    EXPECT_EQ (odd.card, Bounds (286, 200, 328, 280));

    const auto tiny = LoginPageLayout::forSize (101, 99);
    // -227 / 2 gives -113 because integer division drops the fraction; rounding down would give
    // -114.
    EXPECT_EQ (tiny.card, Bounds (-113, -51, 328, 280)); // (101 - 328) / 2 and 49 - 140 + 40
    EXPECT_EQ (tiny.logo, Bounds (-49, -191, 200, 120));
    EXPECT_EQ (tiny.status, Bounds (-113, 261, 328, 24));
}

TEST (OnBoardingPageLayout, theColumnAndThePanelFollowThePageSize)
{
    struct Case
    {
        int width, height;
        Bounds logo, status, speed, bar, skip, title, description, remind, update;
    };

    // At width 1000 the bar's left edge is 224, although exact centring of 550 would give 225, so
    // reordering the arithmetic can move it by a pixel. At width 333 the two buttons and their gap
    // of 16 take 376, which puts the left one at -43 / 2 = -21.
    const Case cases[] = {
        { 1000, 800, { 400, 220, 200, 120 }, { 0, 360, 1000, 40 }, { 0, 400, 1000, 20 }, { 224, 436, 550, 30 }, { 475, 496, 50, 30 }, { 0, 360, 1000, 40 }, { 0, 408, 1000, 40 }, { 312, 464, 180, 40 }, { 508, 464, 180, 40 } },
        { 900, 600, { 350, 120, 200, 120 }, { 0, 260, 900, 40 }, { 0, 300, 900, 20 }, { 202, 336, 495, 30 }, { 425, 396, 50, 30 }, { 0, 260, 900, 40 }, { 0, 308, 900, 40 }, { 262, 364, 180, 40 }, { 458, 364, 180, 40 } },
        { 333, 101, { 66, -130, 200, 120 }, { 0, 10, 333, 40 }, { 0, 50, 333, 20 }, { 74, 86, 183, 30 }, { 141, 146, 50, 30 }, { 0, 10, 333, 40 }, { 0, 58, 333, 40 }, { -21, 114, 180, 40 }, { 175, 114, 180, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto layout = OnBoardingPageLayout::forSize (c.width, c.height);
        EXPECT_EQ (layout.background, Bounds (0, 0, c.width, c.height));
        EXPECT_EQ (layout.logo, c.logo);
        EXPECT_EQ (layout.status, c.status);
        EXPECT_EQ (layout.downloadSpeed, c.speed);
        EXPECT_EQ (layout.progressBar, c.bar);
        EXPECT_EQ (layout.skipButton, c.skip);
        EXPECT_EQ (layout.newAssetsTitle, c.title);
        EXPECT_EQ (layout.newAssetsDescription, c.description);
        EXPECT_EQ (layout.remindLaterButton, c.remind);
        EXPECT_EQ (layout.updateNowButton, c.update);
    }
}
