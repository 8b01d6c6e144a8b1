/*
 * Works out the login page's rectangles in one pass: forSize stacks the rows down the card while
 * adding up its height, then places the card, wordmark and status line by that height.
 */
#include "app/LoginPageLayout.h"

namespace
{
constexpr int labelHeight = 20;
constexpr int fieldHeight = 40;
constexpr int rowGap = 6;
constexpr int rowInset = 14;

constexpr int heightOf (LoginPageLayout::Row row)
{
    const auto isField = row == LoginPageLayout::emailEditor || row == LoginPageLayout::passwordInput || row == LoginPageLayout::loginButton;
    return isField ? fieldHeight : labelHeight;
}

/** Extra room below a row: the button stands apart from the fields, the error line from the link. */
constexpr int extraGapAfter (LoginPageLayout::Row row)
{
    return row == LoginPageLayout::passwordInput ? 16 : row == LoginPageLayout::forgotPassword ? 4
                                                                                               : 0;
}
} // namespace

LoginPageLayout LoginPageLayout::forSize (int w, int h)
{
    LoginPageLayout layout;
    layout.background = { 0, 0, w, h };

    // The 38 makes room for what the loop adds to y alone, the top inset (14) and the extra gaps
    // (16 + 4); the rows add 242, so the card is 280 high.
    auto cardHeight = 38;
    auto y = rowInset;

    for (int index = 0; index < rowCount; ++index)
    {
        const auto row = static_cast<Row> (index);
        cardHeight += heightOf (row) + rowGap;
        layout.rows[static_cast<size_t> (index)] = { rowInset, y, cardWidth - 2 * rowInset, heightOf (row) };
        y += heightOf (row) + rowGap + extraGapAfter (row);
    }

    // At 900 by 600 the card is at (286, 200), the wordmark at (350, 60) and the status line at
    // (286, 512).
    layout.card = { (w - cardWidth) / 2, h / 2 - cardHeight / 2 + 40, cardWidth, cardHeight };
    layout.logo = { (w - 200) / 2, h / 2 - cardHeight / 2 - 100, 200, 120 };
    layout.status = { layout.card.getX(), layout.card.getBottom() + 32, cardWidth, 24 };
    return layout;
}
