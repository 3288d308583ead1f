#pragma once

namespace game {

// Registers the components of the services (and the video player they use) with the type
// registry, and the loaders of their data assets (message texts, cross-promotion settings).
void RegisterServicesTypes();

}  // namespace game
