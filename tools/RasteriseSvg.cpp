// Turns one of our hand-written SVG icons into a PNG of a given pixel size. The build runs it so
// that the PNG resources always follow their SVG sources; it draws off-screen and needs no display.
//
//   rasterise_svg <input.svg> <output.png> <width> <height>

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "rasterise_svg: " << message << std::endl;
    return 1;
}

juce::Result writePng (const juce::Image& image, const juce::File& target)
{
    target.deleteFile();
    juce::FileOutputStream stream (target);

    if (stream.failedToOpen())
        return juce::Result::fail ("cannot write " + target.getFullPathName());

    juce::PNGImageFormat png;

    if (!png.writeImageToStream (image, stream))
        return juce::Result::fail ("cannot encode " + target.getFullPathName());

    stream.flush();
    return stream.getStatus();
}
juce::Point<float> declaredSize (const juce::XmlElement& svg)
{
    const auto viewBox = juce::StringArray::fromTokens (svg.getStringAttribute ("viewBox"), " ,", {});
    const auto fromViewBox = [&viewBox] (int index)
    { return viewBox.size() == 4 ? viewBox[index].getFloatValue() : 0.0f; };
    const auto length = [&svg] (const char* name, float fallback)
    {
        const auto value = svg.getStringAttribute (name).getFloatValue();
        return value > 0.0f ? value : fallback;
    };
    return { length ("width", fromViewBox (2)), length ("height", fromViewBox (3)) };
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 5)
        return fail ("usage: rasterise_svg <input.svg> <output.png> <width> <height>");

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const auto width = juce::String (argv[3]).getIntValue();
    const auto height = juce::String (argv[4]).getIntValue();

    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return fail ("the size must be between 1 and 4096 pixels");

    const auto xml = juce::parseXML (source);

    if (xml == nullptr)
        return fail ("cannot read SVG " + source.getFullPathName());

    const auto drawable = juce::Drawable::createFromSVG (*xml);

    if (drawable == nullptr)
        return fail ("not an SVG drawing: " + source.getFullPathName());

    const auto size = declaredSize (*xml);

    if (size.x <= 0.0f || size.y <= 0.0f)
        return fail ("the SVG declares no size: " + source.getFullPathName());

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        // The drawing's coordinates span the SVG's declared size: scaling that size to the image
        // keeps the icon's margins and proportions, which fitting its painted bounds would not.
        drawable->draw (g, 1.0f, juce::AffineTransform::scale ((float) width / size.x, (float) height / size.y));
    }

    const auto written = writePng (image, target);
    return written.wasOk() ? 0 : fail (written.getErrorMessage());
}
