#pragma once

/** What the onboarding page tells its owner: the library is ready and the editing can start, or
    the catalogue could not be fetched. Called on the message thread.
*/
class OnBoardingPageDelegate
{
public:
    virtual ~OnBoardingPageDelegate() = default;

    virtual void onStart() = 0;
    virtual void onTimeout() = 0;
};
