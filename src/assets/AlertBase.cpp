/*
 * Maps an alert type to its fixed title; the switch has no default, so an unlisted value reaches
 * the empty return.
 */
#include "assets/AlertBase.h"

std::string AlertBase::getTitle (AlertType type)
{
    switch (type)
    {
        case AlertType::UnknownSampleType:     return "Unknow Sample Type";
        case AlertType::UnreferencedAudioFile: return "Unreferenced Audio File";
        case AlertType::JsonError:             return "Json Error";
        case AlertType::CannotFetchFxSample:   return "Cannot fetch FX Sample";
    }

    return {};
}
