#pragma once
// The attribution service in the Mac editor.
#include "game/servicekit/Appsflyer/AppsflyerEditorService.hpp"

namespace Velimoro::PylonKit::Appsflyer {

class AppsflyerMacService : public AppsflyerEditorService {};

}  // namespace Velimoro::PylonKit::Appsflyer
