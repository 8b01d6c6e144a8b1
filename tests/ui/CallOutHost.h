#pragma once

#include "DialogTestSupport.h"
#include "ui/PopUpBase.h"

#include <functional>
#include <memory>

/** Shows dialogs as the editing page does: in a call-out box 300 pixels wide with a 10-pixel
    arrow, pointing at the button that opened it, one box at a time (the open one is closed
    first), with the dismissal callback run when the dialog is destroyed.
*/
class CallOutHost : public DialogTestSupport::TestWindow
{
public:
    CallOutHost()
    {
        addAndMakeVisible (snapshotButton);
        addAndMakeVisible (historyButton);
        snapshotButton.setBounds (900, 4, 100, 40);
        historyButton.setBounds (1010, 4, 100, 40);
    }

    ~CallOutHost() override { closeOpenBox(); }

    juce::CallOutBox& present (std::unique_ptr<PopUpBase> popUp, juce::Component& target, int height, std::function<void()> onDismiss = {})
    {
        closeOpenBox();
        popUp->setSize (300, height);
        popUp->onDestroyed = std::move (onDismiss);

        const auto targetArea = target.getScreenBounds();
        auto& box = juce::CallOutBox::launchAsynchronously (std::move (popUp), targetArea, nullptr);
        box.setArrowSize (10.0f);
        box.updatePosition (targetArea, juce::Desktop::getInstance().getDisplays().getDisplayForRect (targetArea)->userArea);
        openBox = &box;
        return box;
    }

    void closeOpenBox()
    {
        if (openBox != nullptr)
            openBox->exitModalState (0);
    }

    /** Closes the open box and lets it go at once. A fixture calls this from its own destructor,
        so that the dismissal callback still finds the fixture whole; the framework would
        otherwise free the box later, when the fixture is partly or wholly gone.
    */
    void closeAndRelease()
    {
        closeOpenBox();
        GuiTestSupport::flushMessages();
    }

    juce::CallOutBox* getOpenBox() const { return openBox.getComponent(); }

    juce::TextButton snapshotButton{ "Snapshot" };
    juce::TextButton historyButton{ "History" };

private:
    juce::Component::SafePointer<juce::CallOutBox> openBox;
};
