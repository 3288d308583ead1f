#pragma once
// A development scene of the runtime's widgets, opened by --widget-demo; not part of the game.

namespace app {

// Builds the widget demo in the current runtime: buttons (one locked), a fill gauge and dial, colour
// toggles in a group and a lone toggle, a paged horizontal scroll view with a button on every page,
// and an input blocker shown for two seconds by its button. Works with the mouse and touch.
void BuildWidgetDemo();

}  // namespace app
