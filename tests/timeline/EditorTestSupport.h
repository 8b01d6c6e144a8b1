#pragma once

#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"
#include "timeline/ScoreView.h"
#include "timeline/TimelineSlider.h"
#include "timeline/TransportComponentDelegate.h"
#include "ui/ColorProperties.h"
#include "ui/CustomLookAndFeel.h"

#include "GuiTestSupport.h"

#include <string>
#include <vector>

/** Helpers for the timeline tests: a project with chosen sections, the video area's placing of
    the section blocks, a delegate that records every report, and the application's look. */
namespace EditorTestSupport
{
/** An asset library with no packages: the timeline never needs one. */
class NoPackages : public PackageLookup
{
public:
    Package* findPackage (int) override { return nullptr; }
    Package* getCurrentPackage() override { return nullptr; }
    void setCurrentPackage (Package*) override {}
};

struct Section
{
    ScorePartType type;
    ScoreTime start;
    bool usesTheme = false;
};

/** A project controller whose sections are the given ones, with the tempo and video length set. */
class Project
{
public:
    Project (const std::vector<Section>& sections, double tempo, double duration)
    {
        auto& list = controller.projectData.sections.list;
        list.clear();

        for (const auto& section : sections)
        {
            auto settings = std::make_unique<SectionSettings>();
            settings->timeMarker.type = section.type;
            settings->timeMarker.scoreTime = section.start;
            settings->timeMarker.usesTheme = section.usesTheme;
            list.push_back (std::move (settings));
        }

        controller.tempo = tempo;
        controller.duration = duration;
    }

    /** The starts of the project's sections, in whole beats (fractions kept), in list order. */
    std::vector<double> startsInBeats() const
    {
        std::vector<double> starts;
        for (const auto& section : controller.projectData.sections.list)
            starts.push_back (section->timeMarker.scoreTime.inBeats());
        return starts;
    }

    std::vector<ScorePartType> types() const
    {
        std::vector<ScorePartType> result;
        for (const auto& section : controller.projectData.sections.list)
            result.push_back (section->timeMarker.type);
        return result;
    }

    NoPackages packages;
    ProjectDataController controller{ packages };
};

/** What the video area's tempo update does to the strip. */
inline void placeSections (ScoreView& strip, double tempo, double videoDuration)
{
    strip.tempo = tempo;
    strip.videoDuration = videoDuration;
    strip.placeSections();
}

/** The same for the whole timeline: tempo, length and range, rebuilt blocks placed. */
inline void placeSections (TimelineSlider& slider, double tempo, double videoDuration)
{
    slider.tempo = tempo;
    slider.videoDuration = videoDuration;
    slider.setRange (0.0, videoDuration, 0.0);
    slider.resetMarkers();
    placeSections (*slider.scoreView, tempo, videoDuration);
    slider.resized();
}

/** Every report of the timeline's views, in order, as text. */
class Recorder : public SectionViewDelegate,
                 public ScoreViewDelegate,
                 public TimelineSliderDelegate,
                 public TransportComponentDelegate
{
public:
    void wantsToEraseSection (SectionView* view, bool ask) override { add ("erase", view, ask ? "ask" : "now"); }
    void didSelectPart (SectionView* view) override { add ("select", view); }
    void didDoubleSelectSection (SectionView* view) override { add ("double", view); }

    void onSectionHandleDrag (SectionView* view, bool endHandle, float ratio, bool released) override
    {
        add ("handle", view, juce::String (endHandle ? "end " : "start ") + juce::String (ratio, 3) + (released ? " released" : ""));
    }

    void onSectionDrag (SectionView* view, float delta, bool released) override
    {
        add ("move", view, juce::String (delta, 3) + (released ? " released" : ""));
    }

    void onDragMarker (ScoreTime time, bool visible) override { add ("marker", nullptr, describe (time, visible)); }
    void sectionTimeHasChanged (bool moved) override { add ("changed", nullptr, moved ? "moved" : "resized"); }
    void onDragSections (ScoreTime time, bool visible) override { add ("sections", nullptr, describe (time, visible)); }

    void onVolumeButton (unsigned long track, juce::Button* button) override
    {
        add ("volume", nullptr, juce::String ((int) track) + " " + button->getName());
    }

    void onPlayPause() override { add ("playPause"); }
    void onPlay() override { add ("play"); }
    void onStop() override { add ("stop"); }
    void onTimelineChanged (float seconds) override { add ("seek", nullptr, juce::String (seconds, 2)); }
    void onAddSection() override { add ("added"); }
    void didSelectSection (SectionView* view) override { add ("selectSection", view); }

    /** The reports so far, which are then forgotten. */
    std::vector<std::string> take() { return std::exchange (calls, {}); }

    std::vector<std::string> calls;

private:
    static juce::String describe (ScoreTime time, bool visible)
    {
        return juce::String (time.bar) + "." + juce::String (time.beat) + (visible ? " shown" : " hidden");
    }

    void add (const char* what, SectionView* view = nullptr, const juce::String& details = {})
    {
        auto text = juce::String (what);

        if (view != nullptr)
            text << " #" << (int) view->index;

        if (details.isNotEmpty())
            text << " " << details;

        calls.push_back (text.toStdString());
    }
};

/** Suites of the timeline's views: a desktop for mouse events and the application's look. */
class TimelineTest : public GuiTestSupport::DesktopTest
{
protected:
    TimelineTest() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~TimelineTest() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** The component as it shows on the page, kept in the gallery under the name. */
    static juce::Image galleryShot (juce::Component& component, const juce::String& name)
    {
        auto image = GuiTestSupport::flattenOn (GuiTestSupport::snapshot (component), ColorProperties::pageBackgroundColor);
        GuiTestSupport::writePng (image, name);
        return image;
    }

    CustomLookAndFeel lookAndFeel;
};

/** A mouse event at x (y in the middle of a strip block) with the left button held. */
inline juce::MouseEvent pressAt (juce::Component& component, float x, float y = 42.0f)
{
    return GuiTestSupport::mouseEventAt (component, { x, y }, juce::ModifierKeys::leftButtonModifier);
}
} // namespace EditorTestSupport
