/*
 * Measures the resident memory of the process through /proc and logs it, once for the menu, once
 * for a level and as a peak when asked. Render looks at the game on each frame and hands what it
 * sees to Settled, which restarts a timer whenever the state lapses.
 */
#include "MemoryReport.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.hpp"
#include "game/core/GameManager.hpp"
#include "game/ui/UIManager.hpp"

namespace app {

namespace {

std::string MiB(double value) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << value << " MiB";
  return out.str();
}

}  // namespace

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0.0;
  // statm counts in pages: 25600 resident pages of 4096 bytes give 100.0 MiB.
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMiB() {
  // The kernel brings its high-water mark up to date only now and then: never below the present.
  std::ifstream status("/proc/self/status");
  std::string line;
  double kib = 0;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) {
      // The number after the six characters of the label is in kB, hence the division by 1024
      // below; with no such line kib stays 0 and the present size is returned.
      std::istringstream fields(line.substr(6));
      if (!(fields >> kib)) kib = 0;
      break;
    }
  return std::max(kib / 1024.0, ResidentMiB());
}

bool MemoryReport::Settled(bool holds, double& since) {
  const double now = runtime_.GetClock().realTime;
  if (!holds) {
    since = -1.0;
    return false;
  }
  // A state first seen at 12.0 s starts its timer there and settles on the first frame at 13.0 s
  // or later.
  if (since < 0) since = now;
  return now - since >= SETTLE_SECONDS;
}

void MemoryReport::Render() {
  auto* ui = runtime_.FindObjectOfType<game::UIManager>();
  auto* gm = runtime_.FindObjectOfType<game::GameManager>();
  const bool shown = ui && ui->Ready() && !(ui->raycast && ui->raycast->ActiveInHierarchy());
  if (!menuReported_ && Settled(shown && ui->currState == game::UISTATE::MENU, menuSince_)) {
    menuReported_ = true;
    engine::Log::Info("Memory: " + MiB(ResidentMiB()) + " resident at the menu");
    if (quitAtMenu_) runtime_.Quit();
  }
  const bool playing = shown && gm && ui->currState == game::UISTATE::INGAME && gm->IsGameplay();
  if (!levelReported_ && Settled(playing, levelSince_)) {
    levelReported_ = true;
    engine::Log::Info("Memory: " + MiB(ResidentMiB()) + " resident in a level");
  }
}

void MemoryReport::ReportPeak() {
  engine::Log::Info("Memory: " + MiB(PeakResidentMiB()) + " peak resident over the run");
}

}  // namespace app
