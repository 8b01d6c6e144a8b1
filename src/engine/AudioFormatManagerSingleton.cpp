#include "engine/AudioFormatManagerSingleton.h"

AudioFormatManagerSingleton::AudioFormatManagerSingleton()
{
    registerBasicFormats();
}

AudioFormatManagerSingleton& AudioFormatManagerSingleton::getInstance()
{
    static AudioFormatManagerSingleton instance;
    return instance;
}
