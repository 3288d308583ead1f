// One frame of each bench scene at 1080 x 1920 (opaque stickers, translucent layers), drawn by our
// renderer and, in the same run, by SDL2's software renderer, by pixman and by SDL2's OpenGL
// renderer on Mesa's llvmpipe, and two floors: a memset of the frame and one bilinear sample per
// pixel. Prints the ratios thread for thread at the end. --save-frames=DIR writes each renderer's
// frames as PNGs for a visual check; --simd=AVX2 (AVX3, none, ...) picks the kernels' instruction set. The
// llvmpipe peer needs a display (xvfb-run is enough).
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
#include "PixmanPeer.hpp"
#include "SdlPeer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Threads.hpp"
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
  const auto save = [&](const std::vector<std::uint32_t>& premultiplied, const std::string& name) {
    engine::RenderTexture frame(WIDTH, HEIGHT);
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
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  std::vector<char*> args;
  std::string saveDir;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--save-frames=", 0) == 0) {
      saveDir = arg.substr(std::strlen("--save-frames="));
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
  if (!saveDir.empty()) bench::SaveFrames(saveDir);
  for (bench::SceneKind kind : {bench::SceneKind::OPAQUE, bench::SceneKind::TRANSLUCENT}) {
    const bench::BenchScene& scene = bench::Scene(kind);
    std::printf("Scene %s: %zu sprites covering %.2f screens, %zu text blocks, %zu polylines, %dx%d\n",
                bench::SceneName(kind), scene.placed.size(), scene.spriteAreaInScreens, scene.texts.size(),
                scene.lines.size(), bench::WIDTH, bench::HEIGHT);
  }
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
  benchmark::Shutdown();
  return 0;
}
