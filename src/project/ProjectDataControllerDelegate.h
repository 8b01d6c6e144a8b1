#pragma once

/** Hears from the ProjectDataController whether the project has changes not yet in its file. */
class ProjectDataControllerDelegate
{
public:
    virtual ~ProjectDataControllerDelegate() = default;

    /** Called on the message thread, only when the value changes. */
    virtual void didChangeNeedsSave (bool needsSave) = 0;
};
