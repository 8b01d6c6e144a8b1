#pragma once

#include "ui/ComponentBase.h"

#include <functional>
#include <memory>

/** The base of every dialog: a title line and a notification when the dialog is destroyed.

    A dialog is built by the view that needs it, owned through std::unique_ptr and handed to the
    window that shows it (the modal full-window host or a call-out box); its size comes from that
    host. Message thread only.
*/
class PopUpBase : public ComponentBase
{
public:
    explicit PopUpBase (juce::String title);

    /** Calls onDestroyed when it is set, after the derived dialog's members are gone and while
        the title label still exists.
    */
    ~PopUpBase() override;

    void paint (juce::Graphics&) override;

    /** Places the title line across the top: (0, 6, width, 40). */
    void resized() override;

    /** Filled by a host that destroys the dialog on closing; called once from the destructor.
        It must not touch the derived dialog, which no longer exists then.
    */
    std::function<void()> onDestroyed;

    /** Filled by the modal window that shows the dialog; the dialog calls it with its result code
        to close that window. Every dialog has it, so no dialog can leave its window modal for
        ever. Empty in a call-out box, where the dialog closes the box itself.
    */
    std::function<void (int)> onClose;

protected:
    /** Ends the modal state of the call-out box showing the dialog, which closes it (result 0);
        nothing when the dialog is not in one.
    */
    void closeEnclosingCallOutBox();

    std::unique_ptr<juce::Label> titleLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopUpBase)
};
