#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "Actions.hpp"
#include "GameHarness.hpp"
#include "engine/assets/Resources.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioSink.hpp"
#include "engine/platform/WebRequests.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/Screenshot.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/ui/UIManager.hpp"

namespace app {

using engine::InputEvent;
using engine::ScriptDriver;
using namespace harness;

namespace {

// Registers one raw pointer command. The lambda outlives this call, so it captures `kind` by
// value. The point is projected when the command runs, not when it is registered, so it follows
// wherever the camera is by then.
void WorldPointer(const char* name, InputEvent::Kind kind) {
  engine::Harness::AddCommand(
      {name, 2, 2, "X Y in world units", [kind](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 2, n, error)) return false;
         auto at = PlaneToScreen(n[0], n[1]);
         // The comma expression stores the message and yields false, so one statement both
         // explains and reports the failure. The other commands use the same form.
         if (!at) return (error = "there is no main camera", false);
         Push(kind, *at);
         d.Step();
         return true;
       }});
}

// Records the mixer's output for a while and notes how loud it was.
bool Listen(ScriptDriver& d, double seconds, std::string& error) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  // The pointer form of dynamic_cast gives null for any other kind of sink, so the check below
  // covers both a missing audio system and one playing through a different sink.
  auto* sink = audio ? dynamic_cast<engine::NullAudioSink*>(&audio->Sink()) : nullptr;
  if (!sink) return (error = "there is no headless mixer to listen to", false);
  // Drops samples left from earlier, which would otherwise count towards this measurement.
  sink->ClearRecorded();
  sink->Record(true);
  d.RunFor(seconds);
  sink->Record(false);
  double power = 0.0, peak = 0.0;
  for (float v : sink->Recorded()) {
    // Sums squares for the RMS and keeps the largest absolute sample for the peak. Samples 0.6 and
    // -0.8 give power 1.0 over 2 samples, an RMS of 0.707 or about -3.0 dB, and a peak of 0.8 or
    // about -1.9 dB.
    power += static_cast<double>(v) * v;
    peak = std::max(peak, std::fabs(static_cast<double>(v)));
  }
  // At least 1, so an empty recording gives 0 / 1 and reads as silence instead of dividing zero by
  // zero.
  const auto n = static_cast<double>(std::max<std::size_t>(sink->Recorded().size(), 1));
  // Full scale (1.0) is 0 dB and half of it about -6 dB. Silence gets -200 because log10(0) is
  // minus infinity, which JSON cannot hold as a number.
  auto db = [](double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0; };
  game::UIManager* ui = Find<game::UIManager>();
  // The state is read after the run, so the entry names the screen shown at the end of the
  // listening time.
  Heard().push_back({{"uiState", ui ? game::UISTATEName(ui->currState) : "none"},
                     {"seconds", seconds},
                     {"rmsDb", db(std::sqrt(power / n))},
                     {"peakDb", db(peak)}});
  sink->ClearRecorded();
  return true;
}

}  // namespace
// The two numbers in each entry are the fewest and the most arguments. Handlers index `args` up to
// the minimum without checking, so lowering a minimum means adding a check in its handler.
void AddGameCommands() {
  using engine::Harness;
  Harness::AddCommand({"listen", 1, 1, "SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
                         std::vector<double> n;
                         return Numbers(args, 0, 1, n, error) && Listen(d, n[0], error);
                       }});
  Harness::AddCommand(
      {"click", 1, 1, "a widget name",
       [](ScriptDriver& d, const Args& args, std::string& error) { return Click(d, args[0], error); }});
  Harness::AddCommand({"place", 1, 3, "I [DX DY], I outside, or all",
                       [](ScriptDriver& d, const Args& args, std::string& error) {
                         // Places the stickers in list order and stops at the first failure; those
                         // already placed stay so.
                         if (args[0] == "all") {
                           game::LevelController* level = Level();
                           if (!level) return (error = "no level is loaded", false);
                           for (std::size_t i = 0; i < level->itemList.size(); ++i)
                             if (!Place(d, i, std::nullopt, false, error)) return false;
                           return true;
                         }
                         std::vector<double> index;
                         if (!Numbers(args, 0, 1, index, error) || index[0] < 0) return false;
                         // Indices count from 0. The cast truncates, and a value such as -1 must
                         // not reach it, because converting that to an unsigned type is undefined.
                         auto i = static_cast<std::size_t>(index[0]);
                         // The argument count picks the form: "place 2" passes no offset, "place 2
                         // outside" sets the outside flag, and "place 2 0.5 -1" passes the offset
                         // (0.5, -1).
                         if (args.size() == 2) {
                           if (args[1] != "outside") return (error = "expected 'outside' or DX DY", false);
                           return Place(d, i, std::nullopt, true, error);
                         }
                         std::optional<glm::vec2> offset;
                         if (args.size() == 3) {
                           std::vector<double> o;
                           if (!Numbers(args, 1, 2, o, error)) return false;
                           offset = glm::vec2(static_cast<float>(o[0]), static_cast<float>(o[1]));
                         }
                         return Place(d, i, offset, false, error);
                       }});
  Harness::AddCommand(
      {"until", 2, 2, "STATE SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> s;
         if (!Numbers(args, 1, 1, s, error)) return false;
         if (d.RunUntil([&] { return StateIs(args[0]); }, s[0])) return true;
         game::UIManager* ui = Find<game::UIManager>();
         // Quotes the seconds as typed, so "5" stays "5", where std::to_string of the parsed
         // double would print 5.000000.
         error = "the state is still " + std::string(ui ? game::UISTATEName(ui->currState) : "unknown") +
                 " after " + args[1] + " s";
         return false;
       }});
  // Rejects a name that is no state, which a wait could only run out its time on.
  Harness::AddArgumentCheck("until", [](const Args& args, std::string& error) {
    if (game::UISTATEFromName(args[0])) return true;
    error = "unknown state '" + args[0] + "'";
    return false;
  });
  Harness::AddCommand({"finish", 0, 0, "no arguments", [](ScriptDriver& d, const Args&, std::string& error) {
                         return FinishLevel(d, nullptr, error);
                       }});
  Harness::AddCommand({"ad", 1, 2, "ready|unready|reward|close|fail CODE",
                       [](ScriptDriver& d, const Args& args, std::string& error) {
                         engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
                         if (!ads) return (error = "no advertisement stand-in is running", false);
                         // Stays true for ready, unready and fail. Only reward and close can clear
                         // it, when there is no advertisement to act on.
                         bool ok = true;
                         if (args[0] == "ready") {
                           ads->SetReady(true);
                         } else if (args[0] == "unready") {
                           ads->SetReady(false);
                         } else if (args[0] == "reward") {
                           ok = ads->GrantReward();
                         } else if (args[0] == "close") {
                           ok = ads->Close();
                         } else if (args[0] == "fail") {
                           std::vector<double> code;
                           if (!Numbers(args, 1, 1, code, error)) return false;
                           ads->Fail(static_cast<int>(code[0]));
                         } else {
                           return (error = "unknown ad command '" + args[0] + "'", false);
                         }
                         if (!ok) return (error = "no advertisement is showing", false);
                         d.Step();
                         return true;
                       }});
  Harness::AddCommand({"net", 1, 1, "ok|down", [](ScriptDriver&, const Args& args, std::string& error) {
                         // Both words are checked because the comparison below would take any word
                         // other than "down" as "ok".
                         if (args[0] != "ok" && args[0] != "down")
                           return (error = "expected ok or down", false);
                         engine::WebRequests::SetNetworkDown(args[0] == "down");
                         return true;
                       }});
  // Stands in for the browser's download of the later stages: files still on their way, then landed.
  Harness::AddCommand(
      {"package", 1, 3, "arriving PERCENT [offline] | landed DIR",
       [](ScriptDriver& d, const Args& args, std::string& error) {
         if (args[0] == "arriving" && args.size() >= 2) {
           std::vector<double> percent;
           if (!Numbers(args, 1, 1, percent, error)) return false;
           // Checked before anything is changed, so a wrong third word leaves the resources' state
           // as it was.
           if (args.size() == 3 && args[2] != "offline") return (error = "expected 'offline'", false);
           engine::Resources::Arriving(true);
           engine::Resources::ArrivingProgress(static_cast<int>(percent[0]), args.size() == 3);
         } else if (args[0] == "landed" && args.size() == 2) {
           std::error_code ec;
           // skip_existing keeps files already in the root, where a plain copy would fail on them.
           // The error_code overload reports failure through `ec` instead of throwing.
           std::filesystem::copy(
               args[1], engine::Resources::Root(),
               std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing, ec);
           if (ec) return (error = "cannot copy '" + args[1] + "': " + ec.message(), false);
           // Reached only once the whole copy has succeeded. After a failure the download still
           // counts as arriving, though some files may already be in place.
           engine::Resources::Arriving(false);
         } else {
           return (error = "expected arriving PERCENT [offline] or landed DIR", false);
         }
         d.Step();
         return true;
       }});
  Harness::AddCommand(
      {"screenshot", 1, 1, "FILE.png", [](ScriptDriver&, const Args& args, std::string& error) {
         engine::RenderSystem* render = engine::RenderSystem::Current();
         // Draws the screen afresh, so the picture shows the current state without stepping the
         // game.
         if (render) render->RenderScreen();
         if (!render || !render->Screen().SavePng(args[0]))
           return (error = "cannot save a screenshot to '" + args[0] + "'", false);
         return true;
       }});
  Harness::AddCommand({"snapshot", 1, 1, "FILE.png", [](ScriptDriver&, const Args& args, std::string& error) {
                         game::GameManager* gm = Find<game::GameManager>();
                         game::Screenshot* shot = gm ? gm->Screenshot() : nullptr;
                         // Each link of this chain may be null, and a null is carried down to
                         // `texture`, so a single check covers them all.
                         const engine::SpriteAsset* sprite =
                             shot && shot->img ? shot->img->sprite.get() : nullptr;
                         const engine::Texture* texture = sprite ? sprite->sprite.GetTexture() : nullptr;
                         if (!texture)
                           return (error = "no level has ended yet, so there is no snapshot", false);
                         if (!texture->SavePng(args[0]))
                           return (error = "cannot save the snapshot to '" + args[0] + "'", false);
                         return true;
                       }});
  WorldPointer("wdown", InputEvent::Kind::POINTER_DOWN);
  WorldPointer("wmove", InputEvent::Kind::POINTER_MOVE);
  WorldPointer("wup", InputEvent::Kind::POINTER_UP);
  Harness::AddCommand(
      {"wtap", 2, 2, "X Y in world units", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 2, n, error)) return false;
         auto at = PlaneToScreen(n[0], n[1]);
         if (!at) return (error = "there is no main camera", false);
         Tap(d, *at);
         return true;
       }});
  Harness::AddCommand(
      {"wdrag", 5, 5, "X1 Y1 X2 Y2 SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 5, n, error)) return false;
         // Both ends are projected before the drag begins, so a camera that moves during it does
         // not shift the target.
         auto a = PlaneToScreen(n[0], n[1]);
         auto b = PlaneToScreen(n[2], n[3]);
         if (!a || !b) return (error = "there is no main camera", false);
         Drag(d, *a, *b, n[4]);
         return true;
       }});
  Harness::AddCommand(
      {"whold", 3, 3, "X Y SECONDS", [](ScriptDriver& d, const Args& args, std::string& error) {
         std::vector<double> n;
         if (!Numbers(args, 0, 3, n, error)) return false;
         // Projected once, so the release lands on the same pixel as the press even if the camera
         // moves during the hold.
         auto at = PlaneToScreen(n[0], n[1]);
         if (!at) return (error = "there is no main camera", false);
         Push(InputEvent::Kind::POINTER_DOWN, *at);
         // The press gets a step of its own before the hold time starts, so even a hold of 0
         // seconds has a step between press and release.
         d.Step();
         d.RunFor(n[2]);
         Push(InputEvent::Kind::POINTER_UP, *at);
         d.Step();
         return true;
       }});
}

}  // namespace app
