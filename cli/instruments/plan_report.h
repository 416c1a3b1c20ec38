#pragma once
// The planner's report as info --profile prints it: lines for people, or one JSON object.
#include <string>

#include <nlohmann/json.hpp>

#include "cli/instruments/playback_plan.h"

// Lines under the file's name, each "  what  fact", ending with the warnings.
std::string plan_text(const std::string& source, const playback_plan& plan, const plan_options& options);
nlohmann::json plan_json(const std::string& source, const playback_plan& plan, const plan_options& options);
