/*
 * Builds the table that describes the kit's services to the rest of the kit, and registers the
 * bootstrap component with the engine. Each entry ties a C++ class to its qualified name and to
 * the attribute values chained onto it: how it is injected, whether it takes part in start-up, and
 * which configuration asset it reads. The two functions are independent of each other: GameModule
 * hands out the table, and RegisterComponentTypes writes to the engine's type registry.
 */
#include "game/servicekit/GameModule.hpp"

#include "engine/assets/Reflect.hpp"
#include "game/servicekit/Appsflyer/AppsflyerAndroidService.hpp"
#include "game/servicekit/Appsflyer/AppsflyerConfiguration.hpp"
#include "game/servicekit/Appsflyer/AppsflyerIosService.hpp"
#include "game/servicekit/Appsflyer/AppsflyerMacService.hpp"
#include "game/servicekit/Appsflyer/AppsflyerWindowsService.hpp"
#include "game/servicekit/Core/Bootstrap.hpp"
#include "game/servicekit/Core/Configuration/ConfigurationService.hpp"
#include "game/servicekit/Core/DoOnMainThread.hpp"
#include "game/servicekit/Ironsrc/IronSourceConfiguration.hpp"
#include "game/servicekit/Ironsrc/IronSourceInterstitial.hpp"
#include "game/servicekit/Ironsrc/IronSourceRewardedVideo.hpp"
#include "game/servicekit/Ironsrc/IronSourceService.hpp"
#include "game/servicekit/Ironsrc/IronsourceBanner.hpp"

namespace Velimoro::PylonKit {

using Core::TypeEntry;

const Core::CodeModule& GameModule() {
  // Built by the first call and kept for the rest of the program, so every caller gets a reference
  // to the same table. The language guarantees that concurrent first calls build it once.
  static const Core::CodeModule module = [] {
    using namespace Appsflyer;
    using namespace Ironsrc;
    // Every attribution variant inherits its base's configuration.
    const Core::Configuration::ServiceConfigurationAttribute appsflyer{"appsflyer",
                                                                       typeid(AppsflyerConfiguration)};
    // One package name shared by the four platform variants of the attribution service, so that
    // they cannot drift apart.
    const std::string attribution = "ZorAppsflyers";
    // The order of the entries is the declaration order that searches report, so moving a line can
    // change which type is met first. The qualified names are plain strings: renaming a class or
    // its namespace does not update them, and FindClass goes by the string. AppsflyerService and
    // AppsflyerEditorService carry a configuration but neither Inject nor Startup, unlike the four
    // platform variants, which differ from one another in their TargetPlatform value.
    return Core::CodeModule{
        std::string(GAME_MODULE_NAME),
        std::string(GAME_MODULE_FULL_NAME),
        {
            TypeEntry::Of<IronsourceBanner>("Velimoro.PylonKit.Ironsrc.IronsourceBanner").Inject({}),
            TypeEntry::Of<IronSourceInterstitial>("Velimoro.PylonKit.Ironsrc.IronSourceInterstitial")
                .Inject({}),
            TypeEntry::Of<IronSourceRewardedVideo>("Velimoro.PylonKit.Ironsrc.IronSourceRewardedVideo")
                .Inject({}),
            TypeEntry::Of<IronSourceService>("Velimoro.PylonKit.Ironsrc.IronSourceService")
                .Inject({.Package = "ZorIronSource"})
                .Startup()
                .Config({"ironsource", typeid(IronSourceConfiguration)}),
            TypeEntry::Of<Core::DoOnMainThread>("Velimoro.PylonKit.Core.DoOnMainThread")
                .Inject({.Order = -10000, .Package = ""}),
            TypeEntry::Of<Core::Configuration::ConfigurationService>(
                "Velimoro.PylonKit.Core.Configuration.ConfigurationService")
                .Inject({}),
            TypeEntry::Of<AppsflyerService>("Velimoro.PylonKit.Appsflyer.AppsflyerService").Config(appsflyer),
            TypeEntry::Of<AppsflyerAndroidService>("Velimoro.PylonKit.Appsflyer.AppsflyerAndroidService")
                .Inject({.TargetPlatform = 11, .Package = attribution})
                .Startup()
                .Config(appsflyer),
            TypeEntry::Of<AppsflyerEditorService>("Velimoro.PylonKit.Appsflyer.AppsflyerEditorService")
                .Config(appsflyer),
            TypeEntry::Of<AppsflyerWindowsService>("Velimoro.PylonKit.Appsflyer.AppsflyerWindowsService")
                .Inject({.TargetPlatform = 7, .Package = attribution})
                .Startup()
                .Config(appsflyer),
            TypeEntry::Of<AppsflyerMacService>("Velimoro.PylonKit.Appsflyer.AppsflyerMacService")
                .Inject({.TargetPlatform = 0, .Package = attribution})
                .Startup()
                .Config(appsflyer),
            TypeEntry::Of<AppsflyerIosService>("Velimoro.PylonKit.Appsflyer.AppsflyerIosService")
                .Inject({.TargetPlatform = 8, .Package = attribution})
                .Startup()
                .Config(appsflyer),
        }};
  }();
  return module;
}

void RegisterComponentTypes() {
  // The string is the key of the registration and is independent of the class name, so a rename of
  // the C++ class must leave it as it is for existing references to keep working.
  engine::TypeRegistry::Get().Register<Core::Bootstrap>("Bootstrap");
}

}  // namespace Velimoro::PylonKit
