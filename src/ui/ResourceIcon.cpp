/*
 * Looks resources up by name in the embedded binary data and turns them into drawables, cached
 * images or button images, giving an empty result for an unknown name.
 */
#include "ui/ResourceIcon.h"

#include <BinaryData.h>

std::unique_ptr<juce::Drawable> ResourceIcon::createDrawable (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr)
        return {};

    return juce::Drawable::createFromImageData (data, (size_t) size);
}

juce::Image ResourceIcon::getImage (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}

void ResourceIcon::setDrawnButtonImage (juce::DrawableButton& button, const char* resourceName)
{
    juce::DrawableImage image;
    image.setImage (getImage (resourceName));
    // The button keeps its own copy, so the local image may go out of scope; the copy exists, and
    // can be hidden, only after this call.
    button.setImages (&image);
    button.getNormalImage()->setVisible (false);
}
