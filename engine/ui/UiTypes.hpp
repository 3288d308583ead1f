#pragma once

namespace engine {

// Registers the widget component types for templates, and the "rect" key that a widget object
// carries instead of "transform":
//   "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//             "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "scale": [1, 1, 1], "rotation": [0, 0, 0] }
// Missing members keep their defaults (anchors and pivot at the centre, 100 x 100 units).
// Also registers the loaders of sprites (.png) and fonts (.ttf, .otf) with the resources store.
void RegisterUiTypes();

}  // namespace engine
