/*
 * Checks a card that stacks a caption label over a waveform. The tests reach both children through
 * the card's public pointers, size the card so that it lays them out, and then read bounds or
 * sample a snapshot.
 */
#include "ui/ScoreWaveform.h"

#include "DialogTestSupport.h"

#include <cmath>
#include <vector>

using namespace DialogTestSupport;

namespace
{
class ScoreWaveformTest : public DialogTest
{
};
} // namespace

TEST_F (ScoreWaveformTest, CaptionKeepsTheTopBandAndTheWaveformTheRest)
{
    ScoreWaveform card;
    card.setSize (900, 80);
    card.label->setVisible (false);

    EXPECT_EQ (card.waveform->getBounds(), juce::Rectangle<int> (0, 24, 900, 56));
    // The label reaches from y = 6 to 30 and so overlaps the waveform, which begins at 24. It must
    // therefore let clicks pass.
    EXPECT_EQ (card.label->getBounds(), juce::Rectangle<int> (22, 6, 900, 24));
    bool self = true, children = false;
    card.label->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FLOAT_EQ (card.label->getFont().getHeight(), 14.0f);
}

TEST_F (ScoreWaveformTest, DrawsARoundedCardWithALightTopLine)
{
    ScoreWaveform card;
    card.setSize (900, 80);
    card.label->setText ("Original audio", juce::dontSendNotification);
    card.waveform->setWaveformColour (ColorProperties::grey);

    std::vector<float> sound (44100);
    // A fast sine inside a slow one gives a visible envelope that stays within 0.8 of full scale.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = 0.8f * std::sin ((float) i * 0.01f) * std::sin ((float) i * 0.0003f);
    card.waveform->loadSamples (sound.data(), sound.size());

    const auto image = GuiTestSupport::snapshot (card, "original_audio");
    // A one-pixel line along the top edge: half of it falls inside the card.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 450, 0, juce::Colour (0xff40414d).withAlpha ((juce::uint8) 0x80), 3));
    // y = 20 is above the waveform area, so the bare card colour shows.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 450, 20, ColorProperties::deepBlue700));
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 22, 6, 200, 24 }), 200) << "caption";
}
