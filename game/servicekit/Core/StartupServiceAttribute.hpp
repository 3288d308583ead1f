#pragma once
// Marks a type whose registered object is started (IStartup::Startup) on the bootstrap's first frame.

namespace Velimoro::PylonKit::Core {

struct StartupServiceAttribute {};

}  // namespace Velimoro::PylonKit::Core
