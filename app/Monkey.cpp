/*
 * Plays the game with random input and checks that its state still makes sense. Run spends one
 * event at a time; Event picks it from what the game is showing, and its strokes, taps and waits
 * go down to a few primitives that queue the input, step the driver and add a script line.
 * Invariants compares a frame with what it remembered of the one before, and a broken one raises
 * quitRequested, which makes the primitives return false and unwinds the run. Progress and
 * TakeProgress carry the generator, the events left and the script over a restart.
 */
#include "Monkey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Input.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/sdk/AdMediationSdk.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/WidgetQueries.hpp"
#include "game/core/GameManager.hpp"
#include "game/drawing/DrawLine.hpp"
#include "game/drawing/FillingSprite.hpp"
#include "game/gameplay/Item.hpp"
#include "game/gameplay/LevelController.hpp"
#include "game/gameplay/PlayerControl.hpp"
#include "game/ui/UIGameplay.hpp"
#include "game/ui/UIManager.hpp"

namespace app {

namespace {

using engine::InputEvent;

template <class T>
T* Find() {
  return engine::Runtime::Current().FindObjectOfType<T>();
}

game::LevelController* Level() {
  game::GameManager* gm = Find<game::GameManager>();
  return gm ? gm->LevelController() : nullptr;
}

// Seventeen significant digits bring a double back exactly, so a wait read from the script lasts
// as long as the one played.
std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Nine digits do the same for a float, so replayed touches land on the same coordinates.
std::string Point(glm::vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

// Empty while there is no main camera; callers then wait a frame or choose another event.
std::optional<glm::vec2> OnScreen(glm::vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  glm::vec3 s = camera->WorldToScreenPoint(world);
  return glm::vec2(s.x, s.y);
}

int InkPoints() {
  game::GameManager* gm = Find<game::GameManager>();
  int points = 0;
  if (gm && gm->drawLine)
    for (const auto& line : gm->drawLine->Lines())
      if (line)
        if (auto* renderer = line->GetComponent<engine::LineRenderer>()) points += renderer->PositionCount();
  return points;
}

std::string Text(const engine::Ref<engine::Text>& label) {
  return label ? label->text : std::string();
}

}  // namespace

// Returns false whatever happens, so that Check can end with it; a later failure leaves the first
// reason in place.
bool Invariants::Fail(const std::string& why) {
  if (broken_.empty()) broken_ = why;
  return false;
}

// Many tests need the value a field had after the last call, so the field is renewed below its
// test; moved above, it would compare the frame with itself. While a manager is missing or the UI
// is not ready, nothing is checked and nothing remembered changes.
bool Invariants::Check() {
  if (!broken_.empty()) return false;
  game::UIManager* ui = Find<game::UIManager>();
  game::GameManager* gm = Find<game::GameManager>();
  if (!ui || !gm || !ui->Ready()) return true;
  game::LevelController* level = gm->LevelController();
  bool inPlay = ui->PageInPlay();
  const game::UserData& record = gm->Record();

  if (inPlay && (!gm->Environment() || !level)) return Fail("an empty desk is in play");
  if (inPlay && ui->uiGameplay) {
    std::string stage = "STAGE " + std::to_string(gm->LoadedStage());
    std::string count = std::to_string(gm->LoadedLevel()) + "/3";
    if (Text(ui->uiGameplay->stageText) != stage || Text(ui->uiGameplay->levelText) != count)
      return Fail("the HUD shows '" + Text(ui->uiGameplay->stageText) + "' '" +
                  Text(ui->uiGameplay->levelText) + "' over level " + std::to_string(gm->LoadedStage()) +
                  "-" + std::to_string(gm->LoadedLevel()));
    if (gm->curStage != gm->LoadedStage() || gm->Level() != gm->LoadedLevel())
      return Fail("the game plays " + std::to_string(gm->curStage) + "-" + std::to_string(gm->Level()) +
                  " with level " + std::to_string(gm->LoadedStage()) + "-" +
                  std::to_string(gm->LoadedLevel()) + " loaded");
    // A record in stage 1 may hold levels 1 to 3, one in a later stage 1 to 4: 2-4 passes, 1-4
    // does not.
    int last = record.currStage == 1 ? 3 : 4;
    if (record.level < 1 || record.level > last)
      return Fail("the record's level " + std::to_string(record.level) + " is out of range");
  }
  auto stageInRange = [](int s) { return s >= 1 && s <= game::Const::TOTAL_STAGE; };
  if (!stageInRange(record.stage) || !stageInRange(record.currStage))
    return Fail("the record's stage " + std::to_string(record.stage) + " or current stage " +
                std::to_string(record.currStage) + " is out of range");

  // Progress: a stage unlocks one at a time, from the last levels of the highest stage.
  if (unlocked_ == 0) unlocked_ = record.stage;
  // A rise from 4 to 5 passes if the page last loaded was in stage 4 at level 3 or above. This
  // must stay ahead of the load block: when the unlock and the next load fall in one frame, stage_
  // and level_ still name the page that earned it.
  if (record.stage != unlocked_) {
    if (record.stage != unlocked_ + 1 || stage_ != unlocked_ || level_ < 3)
      return Fail("the highest stage went from " + std::to_string(unlocked_) + " to " +
                  std::to_string(record.stage) + " on level " + std::to_string(stage_) + "-" +
                  std::to_string(level_));
    unlocked_ = record.stage;
  }
  long results = ui->ResultsShown();
  // After 2-1 the game may load 2-1 again, 2-2, or the first level of a stage that is unlocked;
  // 2-3 would skip a level. The very first load has nothing to follow, hence loads_ > 0.
  if (gm->Loads() != loads_) {
    int stage = gm->LoadedStage(), lvl = gm->LoadedLevel();
    bool next = stage == stage_ && (lvl == level_ || lvl == level_ + 1);
    if (loads_ > 0 && lvl != 1 && !next)
      return Fail("level " + std::to_string(stage) + "-" + std::to_string(lvl) + " was loaded after " +
                  std::to_string(stage_) + "-" + std::to_string(level_));
    if (stage > record.stage) return Fail("stage " + std::to_string(stage) + " is loaded but locked");
    // A page that had begun to close owes exactly one result before the next load. A page left
    // early owes none, so it is not tested here.
    if (closing_ && results - resultsBefore_ != 1)
      return Fail("a completed page produced " + std::to_string(results - resultsBefore_) + " results");
    if (closing_ && !resultSeen_) return Fail("the result of a completed page was never in front");
    // Adds the difference, not 1, since several loads can fall between two checks.
    // transitionShown_ still tells whether a transition was up when the frame before ended.
    transitionLoads_ += gm->Loads() - loads_;
    if (transitionShown_ && transitionLoads_ > 1)
      return Fail("one transition loaded " + std::to_string(transitionLoads_) + " levels");
    loads_ = gm->Loads();
    stage_ = stage;
    level_ = lvl;
    resultsBefore_ = results;
    closing_ = false;
    resultSeen_ = false;
  }
  if (results - resultsBefore_ > 1)
    return Fail("one page produced " + std::to_string(results - resultsBefore_) + " results");
  // Both flags latch: once true they stay so until the next load clears them, because the moment
  // they record may last a single frame.
  closing_ = closing_ || (level && level->Closing());
  // Seen: in front, the gate open, no advertisement over it.
  resultSeen_ = resultSeen_ || (ui->currState == game::UISTATE::RESULT && ui->InputOpen());

  // One transition at a time, and each loads at most one level.
  const bool transitionShown = ui->transition && ui->transition->ActiveSelf();
  // With none on screen at the end of the last frame one start is allowed, with one on screen
  // none: from a count of 5, 6 passes in the first case and fails in the second.
  if (ui->TransitionsStarted() - transitions_ > (transitionShown_ ? 0 : 1))
    return Fail("a transition started while one ran");
  transitions_ = ui->TransitionsStarted();
  if (!transitionShown) transitionLoads_ = 0;
  transitionShown_ = transitionShown;

  int ink = InkPoints();
  // A phase may open at this frame's physics step (a drop judged there completes the stickers), in
  // time for a press of this frame.
  const bool drawingOpened = !drawing_ && inPlay && gm->IsDrawing();
  // drawing_ and filling_ hold the phase even when the page is not in play, so coming back from a
  // pause in mid-phase does not count as an opening.
  const bool fillingOpened = !filling_ && inPlay && gm->IsFilling();
  // The phase of the frame before decides, so ink added in the very frame that ends a drawing
  // phase passes. Less ink, as when lines are cleared, passes too.
  if (ink > ink_ && !drawingInPlay_ && !drawingOpened)
    return Fail("ink appeared outside a drawing phase in play");
  ink_ = ink;
  game::FillingSprite* fill = level ? level->FillingSprite() : nullptr;
  float growth = fill && fill->fillingPos ? fill->fillingPos->transform.localScale.x : 0.0f;
  float gauge = fill && fill->fillBar ? fill->fillBar->FillAmount() : 0.0f;
  // Growth is measured against the same sprite; a new level's sprite starts its own baseline,
  // whatever size the old one had reached.
  if (fill && fill_ == fill && (growth > growth_ || gauge > gauge_) && !fillingInPlay_ && !fillingOpened)
    return Fail("the fill changed outside a filling phase in play");
  fill_ = fill;
  growth_ = growth;
  gauge_ = gauge;
  // Stored last, after the ink and fill tests have used the old values.
  drawingInPlay_ = inPlay && gm->IsDrawing();
  fillingInPlay_ = inPlay && gm->IsFilling();
  drawing_ = gm->IsDrawing();
  filling_ = gm->IsFilling();

  // In the background scaled time stands still whatever is in front; back, the pause screen holds it.
  engine::Runtime& runtime = engine::Runtime::Current();
  double timeScale = runtime.GetClock().timeScale;
  // Tests both directions: a zero scale without a pause fails, and so does a pause with time
  // running.
  if (!runtime.ApplicationPaused() && (timeScale == 0.0) != ui->Paused())
    return Fail("the time scale is " + Number(timeScale) + " in " + game::UISTATEName(ui->currState));
  return true;
}

// The draws depend on state_ alone, so saving that one number is enough for the next process to
// carry on the same sequence. The unsigned sums and products wrap by design.
std::uint64_t Monkey::Next() {
  // splitmix64: small, fast and of its own, so the player's choices never touch the game's.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A braced list is evaluated left to right, so x is drawn before y with any compiler and a seed
// keeps its points.
glm::vec2 Monkey::Anywhere(engine::ScriptDriver& d) {
  glm::ivec2 size = d.ScreenSize();
  return {static_cast<float>(Unit() * size.x), static_cast<float>(Unit() * size.y)};
}

// quitRequested is the one signal to stop: the primitives read it after stepping and Run before
// its next event.
void Monkey::AfterFrame(engine::ScriptDriver& d) {
  if (!invariants_.Check()) d.quitRequested = true;
}

// The line is added even when its frame asks to quit, so the script ends with the event that led
// there. Input must be queued before this call to be seen by the frame.
bool Monkey::Stepped(engine::ScriptDriver& d, const std::string& line) {
  d.Step();
  script_.push_back(line);
  return !d.quitRequested;
}

// `kind` is both the index into NAMES and the value of InputEvent::Kind, so the two orders must
// agree: 0 down, 1 move, 2 up.
bool Monkey::Pointer(engine::ScriptDriver& d, int kind, glm::vec2 at) {
  static const char* NAMES[] = {"down", "move", "up"};
  engine::Input::Push({static_cast<InputEvent::Kind>(kind), at, 0});
  return Stepped(d, std::string(NAMES[kind]) + " " + Point(at));
}

bool Monkey::BackKey(engine::ScriptDriver& d) {
  engine::Input::Push({InputEvent::Kind::KEY_DOWN, {}, engine::KEY_BACK});
  return Stepped(d, "key back");
}

bool Monkey::AppPause(engine::ScriptDriver& d, bool paused) {
  d.GetRuntime().SetApplicationPause(paused);
  return Stepped(d, paused ? "background" : "foreground");
}

bool Monkey::Wait(engine::ScriptDriver& d, int frames) {
  // No frames means no script line either, so a zero from Below costs nothing.
  if (frames <= 0) return true;
  for (int i = 0; i < frames; ++i) {
    d.Step();
    if (d.quitRequested) break;
  }
  // Written in seconds, as one line for the whole wait: 12 frames at 1/60 become about 0.2.
  script_.push_back("wait " + Number(frames * d.FrameDelta()));
  return !d.quitRequested;
}

bool Monkey::Tap(engine::ScriptDriver& d, glm::vec2 at, int held) {
  return Pointer(d, 0, at) && Wait(d, held) && Pointer(d, 2, at);
}

// Presses at `from`, moves there in `frames` steps and lets go; with `interrupt`, the back key or
// the application going away cuts in half way, as a phone call would.
bool Monkey::Stroke(engine::ScriptDriver& d, glm::vec2 from, glm::vec2 to, int frames, bool interrupt) {
  if (!Pointer(d, 0, from)) return false;
  // -1 matches no step of the loop, which counts from 1, so an uninterrupted stroke runs straight
  // through.
  int cut = interrupt ? Below(frames) : -1;
  bool away = Below(2) == 0;
  for (int i = 1; i <= frames; ++i) {
    if (i == cut && !(away ? AppPause(d, true) : BackKey(d))) return false;
    // With 4 frames the moves fall at a quarter, half, three quarters and the whole way, so the
    // release below comes where the last move ended.
    if (!Pointer(d, 1, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))))
      return false;
  }
  if (!Pointer(d, 2, to)) return false;
  return cut < 0 || !away || AppPause(d, false);
}

int Monkey::Frames(engine::ScriptDriver& d, double seconds) {
  return std::max(1, static_cast<int>(std::lround(seconds / d.FrameDelta())));
}

// An advertisement in front: now and then the back key once or twice first (the game beneath must
// not take it), then the reward or the close button.
bool Monkey::Advertisement(engine::ScriptDriver& d) {
  // Not null here: Event comes this way after finding an SDK that is showing something.
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  if (Below(3) == 0) {
    if (!BackKey(d)) return false;
    if (Below(2) == 0 && !(Wait(d, Below(20)) && BackKey(d))) return false;
  }
  if (!Wait(d, Below(30))) return false;
  // Half the time the reward is not even asked for; when it is refused the close button is tried
  // instead.
  if (Below(2) == 0 && ads->GrantReward()) return Stepped(d, "ad reward");
  if (!ads->Close()) return true;
  return Stepped(d, "ad close");
}

// From the menu to the stage select, a stage card and play, each tap a little off its centre.
bool Monkey::StageSelect(engine::ScriptDriver& d) {
  // Up to 6 pixels off on either axis, as Unit() * 12 - 6 runs from -6 to just under 6.
  auto near = [this](glm::vec2 at) {
    return at + glm::vec2{static_cast<float>(Unit() * 12.0 - 6.0), static_cast<float>(Unit() * 12.0 - 6.0)};
  };
  auto button = engine::FindClickableWidget("stageSelect");
  if (!button) return Wait(d, 1);
  // The wait of 0.6 to 1.6 s gives the tap time to take effect, since the cards are looked up on
  // the screen as it is afterwards.
  if (!Tap(d, near(*button), Below(4)) || !Wait(d, Frames(d, 0.6 + Unit()))) return false;
  std::vector<glm::vec2> cards;
  for (const engine::ShownWidget& w : engine::ShownControlsAndTexts())
    if (w.name == "unlocked") cards.push_back(w.rect.Center());
  if (!cards.empty() &&
      !(Tap(d, near(cards[static_cast<std::size_t>(Below(static_cast<int>(cards.size())))]), Below(4)) &&
        Wait(d, Frames(d, 0.2 + Unit() * 0.5))))
    return false;
  // One visit in six leaves by the menu button instead of playing. A button that is not there ends
  // the event without failing it.
  auto play = engine::FindClickableWidget(Below(6) == 0 ? "mainMenu" : "playGame");
  return !play || Tap(d, near(*play), Below(4));
}

// A sticker dragged towards its spot (or anywhere); `aimed` takes one that is free to move and not
// placed yet, and drops it close to its spot.
bool Monkey::Sticker(engine::ScriptDriver& d, game::LevelController& level, bool aimed) {
  // Holds indices, not pointers, because the same index finds the sticker's spot in
  // targetedStickerPos.
  std::vector<std::size_t> choices;
  for (std::size_t i = 0; i < level.itemList.size(); ++i) {
    game::PlayerControl* control = level.itemList[i] ? level.itemList[i]->PlayerControl() : nullptr;
    if (control && (!aimed || (!control->IsComplete() && !control->IsTutorial()))) choices.push_back(i);
  }
  if (choices.empty()) return Wait(d, 1);
  std::size_t i = choices[static_cast<std::size_t>(Below(static_cast<int>(choices.size())))];
  // The drag starts at the parent's position, not at the item's own.
  engine::Object* root = level.itemList[i]->GetObject()->Parent();
  if (!root) return Wait(d, 1);
  glm::vec3 from = root->transform.Position();
  glm::vec2 spot =
      i < level.targetedStickerPos.size() ? level.targetedStickerPos[i] : glm::vec2(from.x, from.y);
  // World units across: an aimed drop lands within 0.15 of the spot on either axis, a careless one
  // within 0.8.
  double spread = aimed ? 0.3 : 1.6;
  // Draws in braces or statements of their own: the order of a call's arguments is the compiler's.
  spot += glm::vec2{static_cast<float>((Unit() - 0.5) * spread), static_cast<float>((Unit() - 0.5) * spread)};
  auto a = OnScreen(from);
  // One careless drag in four ends anywhere on the screen. An aimed one skips the draw, since &&
  // stops at the first operand.
  auto b =
      !aimed && Below(4) == 0 ? std::optional<glm::vec2>(Anywhere(d)) : OnScreen({spot.x, spot.y, from.z});
  if (!a || !b) return Wait(d, 1);
  // Two draws: a third of the drags take 1 to 3 frames, a flick, and the rest 1 to 40.
  int frames = 1 + Below(Below(3) == 0 ? 3 : 40);
  return Stroke(d, *a, *b, frames, Below(8) == 0);
}

// One event, chosen at random from what a restless player does.
bool Monkey::Event(engine::ScriptDriver& d) {
  engine::AdMediationSdk* ads = engine::AdMediationSdk::Current();
  // Comes first, because an advertisement in front covers whatever the choices below would aim at.
  if (ads && ads->Showing()) return Advertisement(d);
  game::GameManager* gm = Find<game::GameManager>();
  game::UIManager* ui = Find<game::UIManager>();
  game::LevelController* level = Level();
  // A page in play gets played now and then, so that the run reaches results and later stages.
  bool inPlay = gm && ui && level && ui->PageInPlay();
  // Eight in ten events place stickers well; the other two fall through to the random choices
  // below, so a level still sees careless play.
  if (inPlay && gm->IsGameplay() && Below(10) < 8) return Sticker(d, *level, true);
  if (inPlay && gm->IsDrawing() && Below(3) == 0) {
    auto onPage = [this] {
      return OnScreen({static_cast<float>(Unit() * 4.0 - 2.0), static_cast<float>(Unit() * 3.0 - 1.0), 0.0f});
    };
    // The two declarators are evaluated in order, so `from` takes its numbers before `to`.
    auto from = onPage(), to = onPage();
    if (from && to) return Stroke(d, *from, *to, 2 + Below(30), false);
  }
  if (inPlay && gm->IsFilling() && Below(3) == 0)
    if (auto centre = OnScreen(level->FillingSprite() ? level->FillingSprite()->GetTransform().Position()
                                                      : glm::vec3(0.0f)))
      return Pointer(d, 0, *centre) && Wait(d, Frames(d, 0.5 + Unit() * 2.5)) && Pointer(d, 2, *centre);
  if (ui && ui->currState == game::UISTATE::MENU && ui->InputOpen() && Below(12) == 0) return StageSelect(d);
  // One draw shares out the rest, in percent: 24 buttons, 12 taps, 14 stickers, 14 strokes, 8
  // holds, 4 back keys, 5 trips to the background and 19 plain waits. With no level the stickers'
  // 14 go to the strokes.
  int pick = Below(100);
  if (pick < 24) {  // a button or toggle on screen, now and then twice in quick succession
    std::vector<std::string> names = engine::ClickableWidgets();
    if (names.empty()) return Wait(d, 1 + Below(10));
    auto at =
        engine::FindClickableWidget(names[static_cast<std::size_t>(Below(static_cast<int>(names.size())))]);
    if (!at) return Wait(d, 1);
    glm::vec2 p =
        *at + glm::vec2{static_cast<float>(Unit() * 16.0 - 8.0), static_cast<float>(Unit() * 16.0 - 8.0)};
    if (!Tap(d, p, Below(8))) return false;
    // One tap in five is repeated at the same point after 0 to 7 frames, to catch handlers that
    // act twice.
    return Below(5) != 0 || (Wait(d, Below(8)) && Tap(d, p, Below(3)));
  }
  if (pick < 36) {
    glm::vec2 at = Anywhere(d);
    return Tap(d, at, Below(12));
  }
  if (pick < 50 && level) return Sticker(d, *level, false);
  if (pick < 64) {
    glm::vec2 from = Anywhere(d), to = Anywhere(d);
    int frames = 1 + Below(50);
    return Stroke(d, from, to, frames, Below(10) == 0);
  }
  if (pick < 72) {  // a hold, on the filling area when there is one
    glm::vec2 at = Anywhere(d);
    if (gm && gm->IsFilling() && level && level->FillingSprite())
      if (auto centre = OnScreen(level->FillingSprite()->GetTransform().Position())) at = *centre;
    return Pointer(d, 0, at) && Wait(d, Below(4) == 0 ? Below(200) : Below(60)) && Pointer(d, 2, at);
  }
  if (pick < 76) return BackKey(d) && (Below(4) != 0 || (Wait(d, Below(50)) && BackKey(d)));
  if (pick < 81) {
    if (!AppPause(d, true) || !Wait(d, Below(40))) return false;
    // One trip in four sends a back key or a tap while the application is away.
    if (Below(4) == 0 && !(Below(2) == 0 ? BackKey(d) : Tap(d, Anywhere(d), 1))) return false;
    return AppPause(d, false);
  }
  return Wait(d, 1 + Below(40));
}

void Monkey::Run(engine::ScriptDriver& d) {
  while (left_ > 0 && !d.quitRequested) {
    // Counted before it is played, so an event cut short by a quit is not sent again by the next
    // process.
    --left_;
    if (!Event(d)) break;
    // Between events: mostly quick, sometimes a human pause.
    if (!Wait(d, Below(10) < 8 ? Below(6) : 6 + Below(30))) break;
  }
}

// A header line with the events left and the generator's state, then the lines from runStart_ on;
// those taken over from earlier runs are left out.
std::string Monkey::Progress() const {
  std::ostringstream out;
  out << left_ << ' ' << state_ << '\n';
  for (std::size_t i = runStart_; i < script_.size(); ++i) out << script_[i] << '\n';
  return out.str();
}

bool Monkey::TakeProgress(const std::string& text) {
  std::istringstream in(text);
  if (!(in >> left_ >> state_)) return false;
  std::string line;
  // Eats the rest of the header line, which >> leaves behind; without it the script would gain an
  // empty line.
  std::getline(in, line);
  while (std::getline(in, line)) script_.push_back(line);
  // Marks the lines just taken as old, so the next Progress does not hand them on twice.
  runStart_ = script_.size();
  return true;
}

void Monkey::Vary(Options& options) {
  // A generator of its own, so that the player's choices are those of the seed whatever is drawn here.
  Monkey draw(0, options.seed ^ 0x5EEDF00Dull);
  // Below(125) gives 0 to 124, so the rate is 20 to 144. A value given on the command line skips
  // its draw, and the later draws then take other numbers of the same seed.
  if (!options.dtGiven) options.dt = 1.0 / (20 + draw.Below(125));
  if (!options.insetsGiven) {
    // No notch, then phones' notches and system bars, in pixels of a 960-pixel-high screen.
    static constexpr int INSETS[][2] = {{0, 0}, {0, 0}, {40, 20}, {53, 25}, {80, 60}, {120, 60}};
    const auto& pick = INSETS[draw.Below(static_cast<int>(std::size(INSETS)))];
    // Scaled in whole pixels, rounding down: 53 becomes 106 on a height of 1920 and 44 on 800.
    options.insetTop = pick[0] * options.height / 960;
    options.insetBottom = pick[1] * options.height / 960;
  }
  const std::string prefs = options.dataDir + "/prefs.json";
  // An existing record is left alone, so a run started again keeps its own progress.
  if (options.dataDir.empty() || std::ifstream(prefs)) return;
  const int stage = 1 + draw.Below(game::Const::TOTAL_STAGE);
  nlohmann::json record = {{"sound", true},  {"vibrate", true}, {"BGM", draw.Below(4) != 0},
                           {"stage", stage}, {"level", 1},      {"currStage", stage}};
  for (const char* tutorial : {"tutorialControl", "tutorialMatching", "tutorialDrawing", "tutorialFilling"})
    record[tutorial] = stage == 1 || draw.Below(2) == 0;
  // Dumped twice: `_data` holds the record as JSON text in a string, not as a nested object.
  std::ofstream(prefs) << nlohmann::json{{"_data", record.dump()}}.dump();
}

// Writes the whole script, lines from earlier runs included, under a header with the settings a
// replay needs.
bool Monkey::WriteScript(const std::string& file, const Options& options) const {
  std::ofstream out(file, std::ios::trunc);
  out << "# Random player: replay on a fresh data folder with --monkey 0 --seed " << options.seed
      << " (it plays at --dt " << Number(options.dt) << " with --safe-area " << options.insetTop << ","
      << options.insetBottom << ", from the record of its seed)\n";
  for (const auto& line : script_) out << line << '\n';
  return static_cast<bool>(out);
}

}  // namespace app
