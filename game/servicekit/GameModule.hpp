#pragma once
// The game's own code module: the table of the kit's types in declaration order, with the
// attribute values each carries. Service discovery and FindClass read this table.
#include <string_view>

#include "game/servicekit/Core/CodeModule.hpp"

namespace Velimoro::PylonKit {

inline constexpr std::string_view GAME_MODULE_NAME = "Scrapbeat";
inline constexpr std::string_view GAME_MODULE_FULL_NAME = "Scrapbeat, Version=0.1.0";

const Core::CodeModule& GameModule();

// Registers the kit's components that scene templates place (the bootstrap) with the engine.
void RegisterComponentTypes();

}  // namespace Velimoro::PylonKit
