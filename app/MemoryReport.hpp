#pragma once
// Resident memory of the game process, for the soak runs and for `--rss`: reported once the menu
// has settled, once the first level has been in play for a while, and as the peak at exit.
#include "engine/core/Runtime.hpp"

namespace app {

// Resident memory now and its peak over the run, in MiB; 0 where the process's statistics cannot
// be read.
double ResidentMiB();
double PeakResidentMiB();

class MemoryReport : public engine::System {
 public:
  // With `quitAtMenu` (the window), the game quits once the menu has been reported.
  MemoryReport(engine::Runtime& runtime, bool quitAtMenu) : runtime_(runtime), quitAtMenu_(quitAtMenu) {}
  void Render() override;
  // Logs the peak; called as the game ends.
  static void ReportPeak();

  // How long a state must hold before it counts as settled (its pictures loaded, its transition over).
  static constexpr double SETTLE_SECONDS = 1.0;

 private:
  // Logs the memory once `holds` has been true for SETTLE_SECONDS; `since` < 0 while it does not hold.
  bool Settled(bool holds, double& since);

  engine::Runtime& runtime_;
  bool quitAtMenu_;
  double menuSince_ = -1.0;
  double levelSince_ = -1.0;
  bool menuReported_ = false;
  bool levelReported_ = false;
};

}  // namespace app
