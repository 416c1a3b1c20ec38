#pragma once
// The profile table as `profiles` prints it: a block of lines per profile, or JSON, each fact
// followed by how sure we are of it where it is not verified.
#include <string>

#include <nlohmann/json.hpp>

std::string profiles_text();
nlohmann::json profiles_json();
