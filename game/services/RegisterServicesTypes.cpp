/*
 * Ties the service components to their names in the type registry and gives the two data assets a
 * JSON loader. Both loaders come from one template, so another such asset needs only a reflected
 * type derived from engine::Asset and one more call. The loaders have to be registered before
 * either asset is first loaded.
 */
#include "game/services/RegisterServicesTypes.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflect.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AdsZORManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/services/CPVideo.hpp"
#include "game/services/CrossPromotionSettings.hpp"
#include "game/services/LocalNotificationManager.hpp"
#include "game/services/PushNotificationMessages.hpp"
#include "game/services/SDKController.hpp"

namespace game {
namespace {

// A data asset stored as a JSON record of its reflected fields.
template <class T>
void RegisterRecordLoader() {
  engine::Resources::RegisterLoader<T>({".json"},
                                       [](const std::string& bytes, const std::string&, std::string& error) {
                                         auto record = std::make_shared<T>();
                                         std::vector<std::string> errors;
                                         // The cast compiles only for a T derived from
                                         // engine::Asset, and the result shares ownership with
                                         // record.
                                         if (engine::FromJson(bytes, *record, errors))
                                           return std::static_pointer_cast<engine::Asset>(record);
                                         // Only the first error is passed on. The fallback text
                                         // ensures that a null result comes with a message even
                                         // when the reader gave none.
                                         error = errors.empty() ? "unreadable" : errors.front();
                                         return std::shared_ptr<engine::Asset>();
                                       });
}

}  // namespace

void RegisterServicesTypes() {
  auto& r = engine::TypeRegistry::Get();
  // The quoted names are separate from the C++ class names: renaming a class leaves its key
  // unchanged, while changing the string breaks lookups by the old name.
  r.Register<AdsZORManager>("AdsZORManager");
  r.Register<AdsManager>("AdsManager");
  r.Register<AnalyticsManager>("AnalyticsManager");
  r.Register<SDKController>("SDKController");
  r.Register<CPVideo>("CPVideo");
  r.Register<LocalNotificationManager>("LocalNotificationManager");
  r.Register<engine::VideoPlayer>("VideoPlayer");
  RegisterRecordLoader<PushNotificationMessages>();
  RegisterRecordLoader<CrossPromotionSettings>();
}

}  // namespace game
