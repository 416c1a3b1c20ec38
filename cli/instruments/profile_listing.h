#pragma once
// The profile table as `profiles` prints it: a block of lines per profile, or JSON, each fact
// followed by how sure we are of it where it is not verified.
#include <string>

#include <nlohmann/json.hpp>

std::string profiles_text();
// Each profile's facts that are not verified, one sentence per profile, for the help texts.
std::string unverified_facts_text();
nlohmann::json profiles_json();
