/*
 * The empty paint leaves a view see-through unless it draws itself.
 */
#include "ui/ComponentBase.h"

void ComponentBase::paint (juce::Graphics&)
{
}
