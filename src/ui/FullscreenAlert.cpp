#include "ui/FullscreenAlert.h"

FullscreenAlert::FullscreenAlert (juce::Component* host, std::unique_ptr<PopUpBase> dialog, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> modalCallback, std::function<void()> dismissal)
    : juce::TopLevelWindow ("Alert", true)
    , parent (host)
    , popUp (std::move (dialog))
    , popUpWidth (width)
    , popUpHeight (height)
    , callback (std::move (modalCallback))
    , onDismiss (std::move (dismissal))
    , focusReturn (host)
{
    jassert (popUp != nullptr);

    setUsingNativeTitleBar (false);
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);
    setOpaque (false);

    coverParentWindow();

    popUp->setVisible (true);
    addChildComponent (*popUp);
    popUp->setSize (popUpWidth, popUpHeight);
    resized();

    popUp->onClose = [this] (int result)
    { closeWithResult (result); };

    enterModalState (true, nullptr, false);
    grabKeyboardFocus();
}

FullscreenAlert::~FullscreenAlert()
{
    if (followedWindow != nullptr)
        followedWindow->removeComponentListener (this);

    if (callback != nullptr)
        callback->modalStateFinished (0);
}

void FullscreenAlert::show (std::unique_ptr<FullscreenAlert>& owner, juce::Component* parent, std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback, std::function<void()> onDismiss)
{
    // A window that has answered may still be inside its own close routine (a host whose
    // callback opens the next alert): it is let go later, never from under that routine.
    if (owner != nullptr && owner->closed)
        juce::MessageManager::callAsync ([answered = std::shared_ptr<FullscreenAlert> (owner.release())] {});

    owner.reset();
    owner = std::make_unique<FullscreenAlert> (parent, std::move (popUp), width, height, std::move (callback), nullptr);

    owner->onDismiss = [window = juce::Component::SafePointer<FullscreenAlert> (owner.get()), &owner, hostDismissal = std::move (onDismiss)]
    {
        if (hostDismissal)
            hostDismissal();

        juce::MessageManager::callAsync ([window, &owner]
            {
                // A window that still exists is still held by owner, unless owner has moved on.
                if (window != nullptr && owner.get() == window.getComponent())
                    owner.reset(); });
    };
}

void FullscreenAlert::followParentWindow()
{
    if (parent == nullptr || followedWindow != nullptr)
        return;

    followedWindow = parent->getTopLevelComponent();
    followedWindow->addComponentListener (this);
}

void FullscreenAlert::coverParentWindow()
{
    if (parent != nullptr)
        setBounds (parent->getTopLevelComponent()->getScreenBounds());

    setVisible (true);
    toFront (true);
}

void FullscreenAlert::componentMovedOrResized (juce::Component&, bool, bool)
{
    // A window that has answered is hidden and stays so.
    if (!closed)
        coverParentWindow();
}

void FullscreenAlert::resized()
{
    popUp->setBounds ((getWidth() - popUpWidth) / 2, (getHeight() - popUpHeight) / 2, popUpWidth, popUpHeight);
}

void FullscreenAlert::closeWithResult (int result)
{
    // A dialog answers once; a second call would tell the host twice.
    if (closed)
        return;

    closed = true;

    if (callback != nullptr)
    {
        callback->modalStateFinished (result);
        callback.reset();
    }

    exitModalState (result);
    setVisible (false);
    focusReturn.giveBack();

    if (onDismiss)
        onDismiss();
}
