#pragma once

#include "ui/KeyboardFocusReturn.h"
#include "ui/PopUpBase.h"

#include <functional>
#include <memory>

/** The window in which a dialog is shown modally over the main window: undecorated, always on
    top, transparent, covering the main window's screen area, with the dialog at a fixed size in
    its centre. It keeps the rest of the application from taking input until the dialog closes
    itself through its onClose with a result code; the window then tells the host's modal
    callback, leaves the modal state, hides itself, gives the keyboard focus back (to what had it
    before, else to the host) and calls the host's dismissal function.

    Hosts hold the window in a std::unique_ptr and open it with show(), which also frees the
    window asynchronously once the dialog has answered: never inside the dialog's own click,
    since the window owns that dialog. Message thread only.
*/
class FullscreenAlert : public juce::TopLevelWindow, private juce::ComponentListener
{
public:
    /** Shows the dialog at width x height over the window that contains parent (which must lie
        inside a window) and makes it modal. The callback, when set, is told the result once;
        onDismiss, when set, is called last when the dialog closes.
    */
    FullscreenAlert (juce::Component* parent, std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback, std::function<void()> onDismiss);

    /** Tells a callback that is still waiting the result 0. */
    ~FullscreenAlert() override;

    /** Opens the dialog in a new window held by owner (a window it held before is destroyed).
        After the dialog has answered and onDismiss has run, owner lets the window go
        asynchronously. owner must live as long as the window it holds.
    */
    static void show (std::unique_ptr<FullscreenAlert>& owner, juce::Component* parent, std::unique_ptr<PopUpBase> popUp, int width, int height, std::unique_ptr<juce::ModalComponentManager::Callback> callback = {}, std::function<void()> onDismiss = {});

    /** Centres the dialog, dividing in integers that truncate toward zero. */
    void resized() override;

    /** From now on, while the dialog has not answered, the window covers the window that holds
        its parent again whenever that window is moved or resized, and comes to the front with the
        keyboard focus. Without this the window keeps the bounds it was given when it opened.
    */
    void followParentWindow();

    PopUpBase* getPopUp() const { return popUp.get(); }

private:
    void closeWithResult (int result);
    void coverParentWindow();
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::Component::SafePointer<juce::Component> parent;
    juce::Component::SafePointer<juce::Component> followedWindow;
    std::unique_ptr<PopUpBase> popUp;
    int popUpWidth;
    int popUpHeight;
    std::unique_ptr<juce::ModalComponentManager::Callback> callback;
    std::function<void()> onDismiss;
    KeyboardFocusReturn focusReturn;
    bool closed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FullscreenAlert)
};
