// One frame of a busy scene at 1080 x 1920, drawn by our renderer and, in the same run, by SDL2's
// software renderer, by pixman, and compared with a memory-bandwidth floor. Prints the ratios at
// the end. --save-frames=DIR writes each renderer's frame as a PNG for a visual check.
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release --target render_bench
//   build/release/bench/render/render_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchScene.hpp"
#include "PixmanPeer.hpp"
#include "SdlPeer.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"

namespace bench {
namespace {

const BenchScene& Scene() {
  static const BenchScene scene;
  return scene;
}

// The floor: clear the framebuffer, three read-modify-write passes over it (a 50% blend with a
// constant colour, which is pure bandwidth), one copy of it.
__attribute__((target_clones("avx2", "default"))) void FloorFrame(std::uint32_t* frame, std::uint32_t* copy,
                                                                  std::size_t n) {
  std::fill(frame, frame + n, 0xFFDDEEF5u);
  const std::uint32_t colours[3] = {0x80402010u, 0x80104020u, 0x80201040u};
  for (std::uint32_t colour : colours) {
    const std::uint32_t half = (colour & 0xFEFEFEFEu) >> 1;
    for (std::size_t i = 0; i < n; ++i) frame[i] = ((frame[i] & 0xFEFEFEFEu) >> 1) + half;
  }
  std::memcpy(copy, frame, n * sizeof(std::uint32_t));
}

void BM_Floor(benchmark::State& state) {
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(WIDTH) * HEIGHT), copy(frame.size());
  for (auto _ : state) {
    FloorFrame(frame.data(), copy.data(), frame.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}

void BM_Scrapbeat(benchmark::State& state) {
  const BenchScene& scene = Scene();
  engine::Renderer renderer(static_cast<int>(state.range(0)));
  engine::RenderTexture target(WIDTH, HEIGHT);
  engine::DrawList world, canvas;
  for (auto _ : state) {
    scene.Fill(world, canvas);
    renderer.Render(scene.camera, world, target);
    renderer.RenderCanvas(canvas, target);
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = renderer.Threads();
}

// The world pass of the same frame at a lowered resolution, as the adaptive resolution of slow
// devices sets it (percent of 1080 x 1920, one thread, as on a slow phone): the camera sees the
// same view, in fewer pixels.
void BM_ScrapbeatAtScale(benchmark::State& state) {
  const BenchScene& scene = Scene();
  engine::Renderer renderer(1);
  const auto percent = static_cast<float>(state.range(0)) / 100.0f;
  engine::RenderTexture target(static_cast<int>(std::ceil(percent * WIDTH)),
                               static_cast<int>(std::ceil(percent * HEIGHT)));
  engine::DrawList world, canvas;
  scene.Fill(world, canvas);
  for (auto _ : state) {
    renderer.Render(scene.camera, world, target);
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
}

void BM_Sdl2Software(benchmark::State& state) {
  SdlPeer peer(Scene());
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

void BM_Pixman(benchmark::State& state) {
  PixmanPeer peer(Scene());
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scrapbeat)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrapbeatAtScale)
    ->ArgName("percent")
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Sdl2Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pixman)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the seconds per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With --benchmark_repetitions the median of the repetitions is kept.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians.count(name))
        seconds[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        seconds[name] = run.GetAdjustedRealTime() / 1000.0;  // reported in milliseconds
        medians.insert(name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;

 private:
  std::set<std::string> medians;
};

void SaveFrames(const std::string& dir) {
  const BenchScene& scene = Scene();
  const auto save = [&](const std::vector<std::uint32_t>& premultiplied, const std::string& name) {
    engine::RenderTexture frame(WIDTH, HEIGHT);
    std::copy(premultiplied.begin(), premultiplied.end(), frame.Pixels().begin());
    frame.SavePng(dir + "/" + name + ".png");
  };
  engine::Renderer renderer(0);
  engine::RenderTexture target(WIDTH, HEIGHT);
  engine::DrawList world, canvas;
  scene.Fill(world, canvas);
  renderer.Render(scene.camera, world, target);
  renderer.RenderCanvas(canvas, target);
  save({target.Pixels().begin(), target.Pixels().end()}, "scrapbeat");
  SdlPeer sdl(scene);
  sdl.Frame();
  save(sdl.Pixels(), "sdl2");  // opaque, so straight and premultiplied agree
  PixmanPeer pixman(scene);
  pixman.Frame();
  save(pixman.Pixels(), "pixman");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::vector<char*> args;
  std::string saveDir;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--save-frames=", 0) == 0)
      saveDir = arg.substr(std::strlen("--save-frames="));
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (!saveDir.empty()) bench::SaveFrames(saveDir);
  std::printf(
      "Scene: %zu sprites covering %.2f screens, %zu text blocks, %zu polylines, %dx%d; %u hardware "
      "threads\n",
      bench::Scene().placed.size(), bench::Scene().spriteAreaInScreens, bench::Scene().texts.size(),
      bench::Scene().lines.size(), bench::WIDTH, bench::HEIGHT, std::thread::hardware_concurrency());
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  const auto get = [&](const std::string& name) { return s.count(name) ? s[name] : 0.0; };
  const double one = get("BM_Scrapbeat/threads:1"), two = get("BM_Scrapbeat/threads:2"),
               all = get("BM_Scrapbeat/threads:0"), floor = get("BM_Floor"), sdl = get("BM_Sdl2Software"),
               pixman = get("BM_Pixman");
  const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
  std::printf("\nRatios (same run):\n");
  std::printf("  SDL2 software / ours, all threads: %6.1fx   (one thread: %.1fx)   target >= 20x\n",
              ratio(sdl, all), ratio(sdl, one));
  std::printf("  pixman / ours, all threads:        %6.1fx   (one thread: %.1fx)   target >= 5x\n",
              ratio(pixman, all), ratio(pixman, one));
  std::printf("  ours, one thread / floor kernel:   %6.2fx                        target <= 2.5x\n",
              ratio(one, floor));
  std::printf("  one thread / two threads:          %6.2fx                        target >= 1.8x\n",
              ratio(one, two));
  std::printf("  one thread / all threads:          %6.2fx\n", ratio(one, all));
  const double full = get("BM_ScrapbeatAtScale/percent:100");
  for (const char* percent : {"75", "50", "40"})
    std::printf("  world pass at %s%% / at 100%%:        %6.2fx   (pixels: %.2fx)\n", percent,
                ratio(get(std::string("BM_ScrapbeatAtScale/percent:") + percent), full),
                std::atof(percent) * std::atof(percent) / 10000.0);
  benchmark::Shutdown();
  return 0;
}
