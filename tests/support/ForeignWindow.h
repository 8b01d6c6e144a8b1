#pragma once

/** A window of another program on the display, on an X connection of its own, mapped and given
    the keyboard focus: as when the user turns to another program. Needs an X display. */
class ForeignWindow
{
public:
    ForeignWindow();
    ~ForeignWindow();

    ForeignWindow (const ForeignWindow&) = delete;
    ForeignWindow& operator= (const ForeignWindow&) = delete;

    /** Whether the display's keyboard focus is still on this window. */
    bool hasFocus() const;

private:
    void* display = nullptr;
    unsigned long window = 0;
};
