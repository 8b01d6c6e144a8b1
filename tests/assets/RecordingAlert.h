#pragma once

#include "assets/AlertBase.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

/** An alert sink that keeps every alert it is shown, from any thread. */
class RecordingAlert final : public AlertBase
{
public:
    using Entry = std::pair<AlertType, std::string>;

    void show (AlertType type, std::string message) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        entries.emplace_back (type, std::move (message));
    }

    std::vector<Entry> getEntries() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return entries;
    }

private:
    mutable std::mutex lock;
    std::vector<Entry> entries;
};
