// One frame of each bench scene at 1080 x 1920 (opaque stickers, translucent layers), drawn by our
// renderer and, in the same run, by SDL2's software renderer, by pixman and by SDL2's OpenGL
// renderer on Mesa's llvmpipe, and two floors: a memset of the frame and one bilinear sample per
// pixel. The game's own frames recorded in bench/scenes (--scenes=DIR for others) are replayed in
// our rasterizer and in each peer as well. Prints the ratios thread for thread at the end, with
// each game scene's hidden share. --save-frames=DIR writes each renderer's frames as PNGs for a
// visual check; --simd=AVX2 (AVX3, none, ...) picks the kernels' instruction set. The llvmpipe peer
// needs a display (xvfb-run is enough).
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
#include <vector>

#include "BenchScene.hpp"
#include "GameScenes.hpp"
#include "PixmanPeer.hpp"
#include "SdlPeer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpanKernels.hpp"

namespace bench {
namespace {

const BenchScene& Scene(SceneKind kind) {
  static const BenchScene opaque(SceneKind::OPAQUE), translucent(SceneKind::TRANSLUCENT);
  return kind == SceneKind::OPAQUE ? opaque : translucent;
}

SceneKind KindOf(const benchmark::State& state) {
  return state.range(0) == 0 ? SceneKind::OPAQUE : SceneKind::TRANSLUCENT;
}

int AllThreads() {
  return engine::UsableCpus();
}

// Floor: writing every byte of the frame once, and nothing else.
void BM_FloorMemset(benchmark::State& state) {
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(WIDTH) * HEIGHT);
  for (auto _ : state) {
    std::memset(frame.data(), 0x5A, frame.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

// Floor: one bilinear sample per pixel of the frame (the renderer's own sampling kernel, an opaque
// texture stretched over each row, nothing to blend under), the least a textured frame can cost.
void BM_FloorBilinear(benchmark::State& state) {
  engine::Texture texture(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      texture.SetPixel32(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 160, 255});
  texture.Apply();
  engine::ShadeParams p;
  p.kind = engine::ShadeKind::TEXTURED_AFFINE;
  p.textured = true;
  p.texels = texture.SampleTexels();
  p.stride = texture.SampleStride();
  p.width = texture.Width();
  p.height = texture.Height();
  // A texture row per 7.5 pixel rows, a texel per 4.2 pixels, slightly sheared so rows differ.
  p.sxA = 65536 * texture.Width() / WIDTH;
  p.sxB = 900;
  p.sxC = 32768 + 512;
  p.syB = 65536 * texture.Height() / HEIGHT;
  p.syC = 32768 + 512;
  const engine::SpanKernels::SpanFn span = engine::SpanKernels::Select(p.kind);
  std::vector<std::uint32_t> row(WIDTH + engine::SpanKernels::ROW_PADDING);
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(WIDTH) * HEIGHT);
  for (auto _ : state) {
    for (int y = 0; y < HEIGHT; ++y) {
      std::fill(row.begin(), row.begin() + WIDTH, 0u);
      span(p, row.data(), nullptr, y, 0, WIDTH);
      std::copy(row.begin(), row.begin() + WIDTH, frame.begin() + static_cast<std::ptrdiff_t>(y) * WIDTH);
    }
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}

void BM_Scrapbeat(benchmark::State& state) {
  const BenchScene& scene = Scene(KindOf(state));
  engine::Renderer renderer(static_cast<int>(state.range(1)));
  engine::RenderTexture target(WIDTH, HEIGHT);
  engine::DrawList world, canvas;
  for (auto _ : state) {
    scene.Fill(world, canvas);
    renderer.BeginFrame();
    renderer.Render(scene.camera, world, target);
    renderer.RenderCanvas(canvas, target);
    renderer.EndFrame();
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = renderer.Threads();
}

// The world pass of the opaque frame at a lowered resolution, as the adaptive resolution of slow
// devices sets it (percent of 1080 x 1920, one thread, as on a slow phone): the camera sees the
// same view, in fewer pixels.
void BM_ScrapbeatAtScale(benchmark::State& state) {
  const BenchScene& scene = Scene(SceneKind::OPAQUE);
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
  SdlPeer peer(Scene(KindOf(state)), SdlPeer::Backend::SOFTWARE);
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

void BM_Llvmpipe(benchmark::State& state) {
  const int threads = state.range(1) == 0 ? AllThreads() : static_cast<int>(state.range(1));
  SdlPeer peer(Scene(KindOf(state)), SdlPeer::Backend::LLVMPIPE, threads);
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = threads;
}

void BM_Pixman(benchmark::State& state) {
  PixmanPeer peer(Scene(KindOf(state)));
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

// Scenes: 0 opaque, 1 translucent; threads: 0 means one per usable CPU.
BENCHMARK(BM_FloorMemset)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scrapbeat)
    ->ArgNames({"scene", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2, 0}})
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
BENCHMARK(BM_Sdl2Software)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pixman)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Llvmpipe)
    ->ArgNames({"scene", "threads"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A recorded game frame replayed in our rasterizer, as the renderer draws it: the workers woken,
// every pass set up and drawn.
void GameOurs(benchmark::State& state, const GameScene* scene, int threads) {
  engine::ThreadPool pool(threads);
  engine::Rasterizer rasterizer;
  engine::RenderTexture target(scene->recording.width, scene->recording.height);
  for (auto _ : state) {
    pool.Alert();
    scene->recording.Replay(rasterizer);
    rasterizer.Execute(target, pool);
    benchmark::DoNotOptimize(target.Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = pool.Threads();
}

void GameSdl(benchmark::State& state, const GameScene* scene, SdlPeer::Backend backend, int threads) {
  SdlPeer peer(scene->geometry, backend, threads);
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

void GamePixman(benchmark::State& state, const GameScene* scene) {
  PixmanReplay peer(*scene);
  for (auto _ : state) {
    peer.Frame();
    benchmark::ClobberMemory();
  }
}

void RegisterGameScenes(const std::vector<GameScene>& scenes) {
  const auto add = [](const std::string& name, auto&& body) {
    benchmark::RegisterBenchmark(name.c_str(), body)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  for (const GameScene& scene : scenes) {
    const GameScene* p = &scene;
    add("BM_Game/" + scene.name + "/ours:1", [p](benchmark::State& s) { GameOurs(s, p, 1); });
    add("BM_Game/" + scene.name + "/ours:all", [p](benchmark::State& s) { GameOurs(s, p, AllThreads()); });
    add("BM_Game/" + scene.name + "/sdl2:1",
        [p](benchmark::State& s) { GameSdl(s, p, SdlPeer::Backend::SOFTWARE, 1); });
    add("BM_Game/" + scene.name + "/pixman:1", [p](benchmark::State& s) { GamePixman(s, p); });
    add("BM_Game/" + scene.name + "/llvmpipe:all",
        [p](benchmark::State& s) { GameSdl(s, p, SdlPeer::Backend::LLVMPIPE, AllThreads()); });
  }
}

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

void SaveFrames(const std::string& dir, const std::vector<GameScene>& games) {
  const auto save = [&](const std::vector<std::uint32_t>& premultiplied, const std::string& name,
                        int width = WIDTH, int height = HEIGHT) {
    engine::RenderTexture frame(width, height);
    std::copy(premultiplied.begin(), premultiplied.end(), frame.Pixels().begin());
    frame.SavePng(dir + "/" + name + ".png");
  };
  for (SceneKind kind : {SceneKind::OPAQUE, SceneKind::TRANSLUCENT}) {
    const BenchScene& scene = Scene(kind);
    const std::string suffix = std::string("-") + SceneName(kind);
    engine::Renderer renderer(0);
    engine::RenderTexture target(WIDTH, HEIGHT);
    engine::DrawList world, canvas;
    scene.Fill(world, canvas);
    renderer.Render(scene.camera, world, target);
    renderer.RenderCanvas(canvas, target);
    save({target.Pixels().begin(), target.Pixels().end()}, "scrapbeat" + suffix);
    // The peers' frames are opaque, so straight and premultiplied agree.
    for (SdlPeer::Backend backend : {SdlPeer::Backend::SOFTWARE, SdlPeer::Backend::LLVMPIPE}) {
      SdlPeer sdl(scene, backend, AllThreads());
      sdl.Frame();
      save(sdl.Pixels(), (backend == SdlPeer::Backend::SOFTWARE ? "sdl2" : "llvmpipe") + suffix);
    }
    PixmanPeer pixman(scene);
    pixman.Frame();
    save(pixman.Pixels(), "pixman" + suffix);
  }
  for (const GameScene& game : games) {
    const int w = game.recording.width, h = game.recording.height;
    engine::ThreadPool pool(AllThreads());
    engine::Rasterizer rasterizer;
    engine::RenderTexture target(w, h);
    game.recording.Replay(rasterizer);
    rasterizer.Execute(target, pool);
    save({target.Pixels().begin(), target.Pixels().end()}, "scrapbeat-" + game.name, w, h);
    SdlPeer sdl(game.geometry, SdlPeer::Backend::SOFTWARE);
    sdl.Frame();
    save(sdl.Pixels(), "sdl2-" + game.name, w, h);
    PixmanReplay pixman(game);
    pixman.Frame();
    save(pixman.Pixels(), "pixman-" + game.name, w, h);
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::vector<char*> args;
  std::string saveDir, scenesDir = SCRAPBEAT_SOURCE_DIR "/bench/scenes";
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--save-frames=", 0) == 0) {
      saveDir = arg.substr(std::strlen("--save-frames="));
    } else if (arg.rfind("--scenes=", 0) == 0) {
      scenesDir = arg.substr(std::strlen("--scenes="));
    } else if (arg.rfind("--simd=", 0) == 0) {
      const std::string target = arg.substr(std::strlen("--simd="));
      if (target == "none") {
        engine::SpanKernels::UseSimd(false);
      } else if (!engine::SpanKernels::UseSimdTarget(target)) {
        std::fprintf(stderr, "no SIMD target %s on this processor\n", target.c_str());
        return 2;
      }
    } else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  for (bench::SceneKind kind : {bench::SceneKind::OPAQUE, bench::SceneKind::TRANSLUCENT}) {
    const bench::BenchScene& scene = bench::Scene(kind);
    std::printf("Scene %s: %zu sprites covering %.2f screens, %zu text blocks, %zu polylines, %dx%d\n",
                bench::SceneName(kind), scene.placed.size(), scene.spriteAreaInScreens, scene.texts.size(),
                scene.lines.size(), bench::WIDTH, bench::HEIGHT);
  }
  const std::vector<bench::GameScene>& games = bench::GameScenes(scenesDir);
  for (const bench::GameScene& g : games)
    std::printf("Game scene %s: %dx%d, %.2f layers a pixel, %.1f %% of them hidden\n", g.name.c_str(),
                g.recording.width, g.recording.height, g.layersPerPixel, 100.0 * g.hiddenShare);
  bench::RegisterGameScenes(games);
  if (!saveDir.empty()) bench::SaveFrames(saveDir, games);
  std::printf("%d usable CPUs; SIMD kernels: %s\n", bench::AllThreads(), engine::SpanKernels::SimdTarget());
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& s = reporter.seconds;
  const auto get = [&](const std::string& name) { return s.count(name) ? s[name] : 0.0; };
  const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
  std::printf("\nRatios (same run; peer time / our time, thread for thread):\n");
  for (int scene = 0; scene < 2; ++scene) {
    const std::string k = std::to_string(scene);
    const double one = get("BM_Scrapbeat/scene:" + k + "/threads:1"),
                 two = get("BM_Scrapbeat/scene:" + k + "/threads:2"),
                 all = get("BM_Scrapbeat/scene:" + k + "/threads:0");
    std::printf(" %s scene:\n", scene == 0 ? "opaque" : "translucent");
    std::printf("  SDL2 software, 1 vs 1 thread:      %6.1fx\n",
                ratio(get("BM_Sdl2Software/scene:" + k), one));
    std::printf("  pixman, 1 vs 1 thread:             %6.1fx\n", ratio(get("BM_Pixman/scene:" + k), one));
    std::printf("  llvmpipe, 1 vs 1 thread:           %6.1fx\n",
                ratio(get("BM_Llvmpipe/scene:" + k + "/threads:1"), one));
    std::printf("  llvmpipe, all vs all threads:      %6.1fx\n",
                ratio(get("BM_Llvmpipe/scene:" + k + "/threads:0"), all));
    std::printf("  ours, 1 thread / 2 threads:        %6.2fx\n", ratio(one, two));
    std::printf("  ours, 1 thread / all threads:      %6.2fx\n", ratio(one, all));
    std::printf("  ours, 1 thread / memset floor:     %6.2fx\n", ratio(one, get("BM_FloorMemset")));
    std::printf("  ours, 1 thread / bilinear floor:   %6.2fx\n", ratio(one, get("BM_FloorBilinear")));
  }
  const double full = get("BM_ScrapbeatAtScale/percent:100");
  for (const char* percent : {"75", "50", "40"})
    std::printf("  world pass at %s%% / at 100%%:        %6.2fx   (pixels: %.2fx)\n", percent,
                ratio(get(std::string("BM_ScrapbeatAtScale/percent:") + percent), full),
                std::atof(percent) * std::atof(percent) / 10000.0);
  if (!games.empty())
    std::printf(
        "\nGame scenes (full redraw; peer time / our time; SDL2 and pixman one thread each, llvmpipe "
        "all threads against ours on all):\n");
  for (const bench::GameScene& g : games) {
    const std::string k = "BM_Game/" + g.name + "/";
    const double one = get(k + "ours:1"), all = get(k + "ours:all");
    std::printf(
        "  %-22s ours %6.2f ms (1 thread) %6.2f ms (all)  SDL2 %6.1fx  pixman %6.1fx  llvmpipe %6.1fx  "
        "hidden %4.1f %%\n",
        g.name.c_str(), one * 1e3, all * 1e3, ratio(get(k + "sdl2:1"), one), ratio(get(k + "pixman:1"), one),
        ratio(get(k + "llvmpipe:all"), all), 100.0 * g.hiddenShare);
  }
  benchmark::Shutdown();
  return 0;
}
