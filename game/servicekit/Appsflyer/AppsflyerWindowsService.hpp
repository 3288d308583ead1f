#pragma once
// The attribution service in the Windows editor.
#include "game/servicekit/Appsflyer/AppsflyerEditorService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerWindowsService : public AppsflyerEditorService {};

}  // namespace Velimoro::PylonKit::Appsflyer
