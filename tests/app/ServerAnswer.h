#pragma once

#include "StandInServer.h"

#include <chrono>
#include <optional>
#include <string>

/** The stand-in's answer to one path in place of its normal one, optionally after a delay. */
inline StandInServer::PathFault serverAnswer (int status, std::optional<std::string> body = std::nullopt, std::chrono::milliseconds delay = {})
{
    StandInServer::PathFault fault;
    fault.status = status;
    fault.body = std::move (body);
    fault.delay = delay;
    return fault;
}
