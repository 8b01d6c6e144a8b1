/*
 * Builds an entry's display line from its name or, failing that, from its event and the document
 * it holds, with the time in front on request.
 */
#include "project/HistoryAction.h"

#include "engine/Package.h"
#include "engine/PackageLookup.h"

namespace
{
juce::String packageSuffix (const HistoryAction& action, PackageLookup* assets)
{
    // Looked up on each call, so a null library or an unknown id leaves " : " with nothing after
    // it.
    const auto* package = assets != nullptr ? assets->findPackage (action.projectData.packageId) : nullptr;
    return " : " + juce::String::fromUTF8 (package != nullptr ? package->name.c_str() : "");
}

juce::String videoSuffix (const juce::URL& video)
{
    if (video.isEmpty())
        return " : No video";

    // Only a file still on disk is shortened to its name; otherwise the whole address is shown.
    if (video.isLocalFile() && video.getLocalFile().existsAsFile())
        return " : " + video.getLocalFile().getFileName();

    return " : " + video.toString (true);
}
} // namespace

juce::String HistoryAction::getText (PackageLookup* assets, bool withTime) const
{
    auto text = name;

    if (text.isEmpty())
    {
        text = juce::String::fromUTF8 (getHistoryEventText (event).c_str());

        if (event == HistoryEvent::SelectAudioTrack)
            text += packageSuffix (*this, assets);
        else if (event == HistoryEvent::SelectVideo)
            text += videoSuffix (projectData.videoUrl);
    }

    if (withTime)
        text = juce::Time (timestamp).formatted ("%d/%m/%y %H:%M") + " - " + text;

    return text;
}
