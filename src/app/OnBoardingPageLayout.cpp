/*
 * The logo and the panel title are placed from the middle of the page, and each row under them
 * hangs from the bottom of the one above, so moving the logo shifts its whole column.
 */
#include "app/OnBoardingPageLayout.h"

OnBoardingPageLayout OnBoardingPageLayout::forSize (int w, int h)
{
    OnBoardingPageLayout layout;
    layout.background = { 0, 0, w, h };
    layout.logo = { (w - 200) / 2, h / 2 - 180, 200, 120 };
    layout.status = { 0, layout.logo.getBottom() + 20, w, 40 };
    layout.downloadSpeed = { 0, layout.status.getBottom(), w, 20 };

    // The bar's factors are single-precision constants; the products truncate.
    const auto barX = static_cast<int> (static_cast<double> (w) * static_cast<double> (0.45f) * 0.5);
    // At a width of 1000 the bar starts at 224, not 225, because 0.45f lies just under 0.45; its
    // width is 550.
    const auto barWidth = static_cast<int> (static_cast<float> (w) * 0.55f);
    layout.progressBar = { barX, layout.downloadSpeed.getBottom() + 16, barWidth, 30 };
    layout.skipButton = { (w - 50) / 2, layout.progressBar.getBottom() + 30, 50, 30 };

    layout.newAssetsTitle = { 0, h / 2 - 40, w, 40 };
    layout.newAssetsDescription = { 0, layout.newAssetsTitle.getBottom() + 8, w, 40 };
    // 376 is two buttons of 180 and the gap of 16, hence the step of 196 below.
    layout.remindLaterButton = { (w - 376) / 2, layout.newAssetsDescription.getBottom() + 16, 180, 40 };
    layout.updateNowButton = layout.remindLaterButton.withX (layout.remindLaterButton.getX() + 196);
    return layout;
}
