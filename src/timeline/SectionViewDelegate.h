#pragma once

class SectionView;

/** What a section block reports to the section strip that holds it. Message thread. */
class SectionViewDelegate
{
public:
    virtual ~SectionViewDelegate() = default;

    /** The block's erase button was clicked; ask is true (the user is asked first). */
    virtual void wantsToEraseSection (SectionView* view, bool ask) = 0;

    /** The block was clicked: pressed and released without a drag. */
    virtual void didSelectPart (SectionView* view) = 0;

    /** A click came within the double-click interval of the previous one; sent after didSelectPart. */
    virtual void didDoubleSelectSection (SectionView* view) = 0;

    /** A handle is dragged, then released; ratio is the pointer's x as a fraction of the strip. */
    virtual void onSectionHandleDrag (SectionView* view, bool endHandle, float ratio, bool released) = 0;

    /** The body is dragged, then released; delta is the pointer's travel since the press as a
        fraction of the strip. */
    virtual void onSectionDrag (SectionView* view, float delta, bool released) = 0;
};
