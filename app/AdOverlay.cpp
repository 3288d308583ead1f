/*
 * Keeps the test overlays in step with the advertisement SDK and the video players by polling them
 * in Animate, once per frame. AdOverlay compares what the SDK reports with the canvases it holds
 * and builds, rebuilds or destroys them to match; VideoOverlay does the same for a playing video.
 * The close buttons do not touch the canvases: they tell the SDK or the player to stop, and the
 * next Animate sees the change and clears up. BannerScreenRect works out the banner's place in
 * pixels, and UpdateBanner turns it back into canvas units.
 */
#include "AdOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/platform/VideoPlayer.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace app {

namespace {

using engine::Object;

// Both anchors sit on one point, so sizeDelta is the widget's full size in canvas units and
// position is its offset from that point of the parent.
Object* Widget(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size) {
  Object* o = engine::CreateObject(name, parent);
  auto* rect = o->AddComponent<engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return o;
}

// With the anchors on the parent's opposite corners, a zero sizeDelta means exactly the parent's
// size. The object needs its RectTransform already, as one made by Widget has.
Object* Stretch(Object* o) {
  auto* rect = o->GetComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  rect->anchoredPosition = {0, 0};
  return o;
}

engine::Image* Fill(Object* o, glm::vec4 colour) {
  auto* image = o->AddComponent<engine::Image>();
  image->color = colour;
  return image;
}

engine::Text* Label(Object* o, const std::string& text, float size, glm::vec4 colour) {
  auto* label = o->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = colour;
  return label;
}

// The label is a child stretched over the 420 x 140 button. The Button comes back so that the
// caller can attach its onClick.
engine::Button* MakeButton(Object* parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                           glm::vec2 position, glm::vec4 colour) {
  Object* o = Widget(name, parent, anchor, position, {420, 140});
  Fill(o, colour);
  auto* button = o->AddComponent<engine::Button>();
  Label(Stretch(Widget("Label", o, {0.5f, 0.5f}, {0, 0}, {0, 0})), text, 56, {1, 1, 1, 1});
  return button;
}

// The orders in use are 10 for the demo buttons, 900 for the banner, 950 for the video panel and
// 1000 for the full-screen advertisement; a new canvas has to fit into that row.
Object* MakeCanvas(const std::string& name, int order) {
  Object* root = engine::CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortingOrder = order;
  root->AddComponent<engine::CanvasScaler>();
  return root;
}

constexpr glm::vec4 INK{0.22f, 0.16f, 0.13f, 1.0f};
// The banner's size on the overlay's 1080 x 1920 reference canvas: the strip the HUD keeps clear.
constexpr glm::vec2 BANNER_SIZE{1080.0f, 140.0f};

}  // namespace

// A full-screen advertisement hides the banner: while one shows there is no rectangle, and
// UpdateBanner then destroys the banner's canvas.
std::optional<engine::UiRect> BannerScreenRect() {
  auto* ads = engine::AdMediationSdk::Current();
  if (!ads || !ads->Banner().Visible() || ads->Showing()) return std::nullopt;
  const glm::vec2 screen(static_cast<float>(engine::Screen::Width()),
                         static_cast<float>(engine::Screen::Height()));
  const float top = static_cast<float>(engine::Screen::InsetTop()),
              bottom = static_cast<float>(engine::Screen::InsetBottom());
  // The overlay's canvas fits the reference layout into the screen between the insets.
  const float scale = std::min(screen.x / 1080.0f, std::max(screen.y - top - bottom, 1.0f) / 1920.0f);
  // On a 540 x 960 screen without insets the scale is min(0.5, 0.5), so the banner is 540 x 70
  // pixels. The floor of 1 pixel on the height keeps the scale positive when the insets take up
  // the whole screen.
  const glm::vec2 size = BANNER_SIZE * scale;
  // y counts upwards from the bottom edge. On that 540 x 960 screen a top banner starts at 960 - 0
  // - 70 = 890, and a bottom one at 0; insets push either one inwards.
  const float y = ads->Banner().position == engine::AdPosition::TOP ? screen.y - top - size.y : bottom;
  return engine::UiRect{{(screen.x - size.x) * 0.5f, y}, {(screen.x + size.x) * 0.5f, y + size.y}};
}

// The countdown belongs to the root's tree, so its reference is dropped together with the root's.
void AdOverlay::Clear() {
  if (root_) engine::Destroy(root_.Get());
  root_ = nullptr;
  countdown_ = nullptr;
}

// Clearing first means a change from one kind to the other leaves no second canvas behind.
// countdown_ stays null for an interstitial, which is how Animate knows there is no text to
// update.
void AdOverlay::Build(bool rewarded) {
  Clear();
  rewarded_ = rewarded;
  Object* root = MakeCanvas("TestAdvertisement", 1000);
  root_ = root;
  Fill(Stretch(Widget("Backdrop", root, {0.5f, 0.5f}, {0, 0}, {0, 0})), {0.12f, 0.1f, 0.16f, 0.96f});
  Label(Widget("Marking", root, {0.5f, 1.0f}, {0, -160}, {1000, 120}), "TEST ADVERTISEMENT", 72,
        {1.0f, 0.85f, 0.3f, 1.0f});
  Label(Widget("Kind", root, {0.5f, 0.5f}, {0, 160}, {1000, 200}),
        rewarded ? "Rewarded video\n(nothing real is shown)" : "Interstitial\n(nothing real is shown)", 60,
        {1, 1, 1, 1});
  if (rewarded) countdown_ = Widget("Countdown", root, {0.5f, 0.5f}, {0, -60}, {800, 120});
  if (countdown_) Label(countdown_.Get(), "", 56, {0.8f, 0.9f, 1.0f, 1.0f});
  engine::Button* close =
      MakeButton(root, "closeAd", "Close", {0.5f, 0.0f}, {0, 240}, {0.85f, 0.36f, 0.36f, 1});
  // The SDK is looked up at the press, not captured, so the handler holds no pointer that could go
  // stale.
  close->onClick += [] {
    if (auto* ads = engine::AdMediationSdk::Current()) ads->Close();
  };
}

void AdOverlay::UpdateBanner() {
  const auto place = BannerScreenRect();
  if (place && !banner_) {
    Object* root = MakeCanvas("TestBanner", 900);
    banner_ = root;
    Object* bar = Widget("Banner", root, {0.0f, 0.0f}, {0, 0}, BANNER_SIZE);
    // Anchor and pivot are both bottom-left, so anchoredPosition is the bar's lower-left corner
    // and can take the rectangle's min directly.
    bar->GetComponent<engine::RectTransform>()->pivot = {0.0f, 0.0f};
    Fill(bar, {0.12f, 0.1f, 0.16f, 0.92f});
    Label(Stretch(Widget("Label", bar, {0.5f, 0.5f}, {0, 0}, {0, 0})), "TEST BANNER", 48,
          {1.0f, 0.85f, 0.3f, 1.0f});
  } else if (!place && banner_) {
    engine::Destroy(banner_.Get());
    banner_ = nullptr;
  }
  // Where the game keeps the banner's strip clear, followed as the screen or its insets change.
  if (!place || !banner_) return;
  Object* bar = banner_->Find("Banner");
  auto* canvas = banner_->GetComponent<engine::Canvas>();
  if (!bar || !canvas) return;
  // The rectangle is in pixels and the bar in canvas units. With a scale factor of 0.5, a strip of
  // 540 x 70 pixels becomes 1080 x 140 units.
  const float scale = canvas->ScaleFactor();
  auto* rect = bar->GetComponent<engine::RectTransform>();
  rect->anchoredPosition = place->min / scale;
  rect->sizeDelta = place->Size() / scale;
}

void AdOverlay::Animate() {
  auto* ads = engine::AdMediationSdk::Current();
  // The conditional yields a temporary optional, and binding it to a const reference keeps it
  // alive to the end of the method.
  const auto& showing = ads ? ads->Showing() : std::nullopt;
  if (showing && (!root_ || rewarded_ != (showing->kind == engine::AdKind::REWARDED_VIDEO)))
    Build(showing->kind == engine::AdKind::REWARDED_VIDEO);
  else if (!showing && root_)
    Clear();
  // Rounding up makes 2.1 seconds read as 3, so the text reaches 0 only when the countdown has run
  // out.
  if (showing && countdown_)
    if (auto* text = countdown_->GetComponent<engine::Text>())
      text->text =
          showing->rewarded
              ? "Reward granted: close to go on"
              : "Reward in " + std::to_string(static_cast<int>(std::ceil(showing->countdown))) + " s";
  UpdateBanner();
}

// When several players are playing, the last one found gets the panel.
void VideoOverlay::Animate() {
  engine::VideoPlayer* playing = nullptr;
  for (auto* player : engine::Runtime::Current().FindObjectsOfType<engine::VideoPlayer>())
    if (player->IsPlaying()) playing = player;
  if (!playing) {
    if (root_) engine::Destroy(root_.Get());
    root_ = nullptr;
    return;
  }
  // The panel stands while the same player goes on. The title is read from the url at build time,
  // so a change of url during play does not show.
  if (root_ && player_.Get() == playing) return;
  if (root_) engine::Destroy(root_.Get());
  player_ = playing;
  Object* root = MakeCanvas("VideoPanel", 950);
  root_ = root;
  Object* panel = Widget("Panel", root, {0.5f, 0.5f}, {0, 0}, {900, 900});
  Fill(panel, {0.12f, 0.1f, 0.16f, 0.96f});
  Label(Widget("Title", panel, {0.5f, 1.0f}, {0, -90}, {820, 120}),
        playing->url.empty() ? "Video" : playing->url, 40, {1, 1, 1, 1});
  Object* frame = Widget("Frame", panel, {0.5f, 0.5f}, {0, 20}, {720, 405});
  Fill(frame, {0.3f, 0.28f, 0.34f, 1.0f});
  Label(Stretch(Widget("Placeholder", frame, {0.5f, 0.5f}, {0, 0}, {0, 0})), "VIDEO PREVIEW", 52,
        {0.85f, 0.82f, 0.9f, 1.0f});
  // The handler keeps a reference and tests it at the press, since the player may have been
  // destroyed by then.
  engine::Ref<engine::VideoPlayer> target(playing);
  MakeButton(panel, "closeVideo", "Close", {0.5f, 0.0f}, {0, 110}, {0.85f, 0.36f, 0.36f, 1})->onClick +=
      [target] {
        if (target) target->Stop();
      };
}

// The interstitial button loads one when none is ready, so it can take a second press to show it.
void AddAdButtonsToWidgetDemo() {
  Object* root = MakeCanvas("AdButtons", 10);
  MakeButton(root, "showInterstitial", "Interstitial", {0.5f, 0.0f}, {-230, 90}, INK)->onClick += [] {
    if (auto* ads = engine::AdMediationSdk::Current()) {
      if (ads->IsInterstitialReady())
        ads->ShowInterstitial();
      else
        ads->LoadInterstitial();
    }
  };
  MakeButton(root, "showRewarded", "Rewarded", {0.5f, 0.0f}, {230, 90}, INK)->onClick += [] {
    if (auto* ads = engine::AdMediationSdk::Current()) ads->ShowRewardedVideo();
  };
  // VideoOverlay uses the url as the panel's title, which is why it holds plain text here.
  auto* video = engine::CreateObject("DemoVideo")->AddComponent<engine::VideoPlayer>();
  video->url = "Scrapbeat: a diary full of music";
  engine::Ref<engine::VideoPlayer> player(video);
  MakeButton(root, "playVideo", "Video", {0.5f, 0.0f}, {0, 250}, INK)->onClick += [player] {
    if (player) player->Play();
  };
}

}  // namespace app
