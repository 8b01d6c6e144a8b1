/*
 * Lays one even colour over the component at alpha 0x99, 153 of 255 or 60 % opaque, so what lies
 * behind still shows.
 */
#include "editor/BlackOverlay.h"

#include "ui/ColorProperties.h"

void BlackOverlay::paint (juce::Graphics& g)
{
    g.fillAll (ColorProperties::deepBlue900.withAlpha ((juce::uint8) 0x99));
}
