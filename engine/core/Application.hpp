#pragma once
// What the running application is: its platform code, build kind, screen and frame-rate targets.
#include <string>
#include <string_view>

namespace engine {

// Platform codes of the running platform.
enum class RuntimePlatform : int {
  OSX_EDITOR = 0,
  WINDOWS_EDITOR = 7,
  IPHONE = 8,
  ANDROID = 11,
  DESKTOP = 13,
};

class Application {
 public:
  static RuntimePlatform Platform() { return platform_; }
  static void Platform(RuntimePlatform platform) { platform_ = platform; }
  // "android", "ios", "windows-editor", "mac-editor" or "desktop"; false for anything else.
  static bool ParsePlatform(std::string_view text, RuntimePlatform& out);
  static const char* PlatformName(RuntimePlatform platform);
  static bool IsMobilePlatform() {
    return platform_ == RuntimePlatform::ANDROID || platform_ == RuntimePlatform::IPHONE;
  }

  static bool IsDebugBuild() { return debugBuild_; }
  static void IsDebugBuild(bool debug) { debugBuild_ = debug; }

  // Frames per second the loop is held to; -1 means as fast as the display allows.
  static int TargetFrameRate() { return targetFrameRate_; }
  static void TargetFrameRate(int fps) { targetFrameRate_ = fps; }

  static const std::string& DataPath() { return dataPath_; }
  static void DataPath(std::string path) { dataPath_ = std::move(path); }
  static const std::string& Identifier() { return identifier_; }
  static const std::string& Version() { return version_; }

 private:
  static inline RuntimePlatform platform_ =
#ifdef __APPLE__
      RuntimePlatform::OSX_EDITOR;
#else
      RuntimePlatform::WINDOWS_EDITOR;
#endif
  static inline bool debugBuild_ =
#ifdef NDEBUG
      false;
#else
      true;
#endif
  static inline int targetFrameRate_ = -1;
  static inline std::string dataPath_ = ".";
  static inline std::string identifier_ = "com.scrapbeat.diary";
  static inline std::string version_ = "0.1.0";
};

// The size of the framebuffer the game renders into, in pixels.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  // Changes the framebuffer size from the next frame on.
  static void SetResolution(int width, int height) {
    width_ = width > 0 ? width : width_;
    height_ = height > 0 ? height : height_;
  }
  // Bands at the top and bottom of the screen, in pixels, that a notch, a rounded corner or a
  // system bar covers: screens keep their buttons and texts out of them.
  static int InsetTop() { return insetTop_; }
  static int InsetBottom() { return insetBottom_; }
  static void SetInsets(int top, int bottom) {
    insetTop_ = top > 0 ? top : 0;
    insetBottom_ = bottom > 0 ? bottom : 0;
  }
  // The backend's word that the device's screen changed (a resize, a rotation, another pixel
  // density): the framebuffer it offers and its insets, at full scale. Takes effect at once; the
  // adaptive resolution, which counts the changes, then scales the new size as it scaled the old.
  // Sizes outside MIN_SIDE..MAX_SIDE, or insets outside 0..MAX_INSET, are refused (false).
  static constexpr int MIN_SIDE = 16, MAX_SIDE = 8192, MAX_INSET = 4096;
  static bool DeviceChanged(int width, int height, int top, int bottom) {
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(width, MIN_SIDE, MAX_SIDE) || !within(height, MIN_SIDE, MAX_SIDE) ||
        !within(top, 0, MAX_INSET) || !within(bottom, 0, MAX_INSET))
      return false;
    SetResolution(width, height);
    SetInsets(top, bottom);
    ++deviceChanges_;
    return true;
  }
  static int DeviceChanges() { return deviceChanges_; }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
  static inline int insetTop_ = 0;
  static inline int insetBottom_ = 0;
  static inline int deviceChanges_ = 0;
};

}  // namespace engine
