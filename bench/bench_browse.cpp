// Next and previous picture and the zoom steps on a 1920x1080 client area with the largest
// sample, each against a plain repaint of the same window: the whole program over the window
// services, from the command to the painted frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "picture/open.h"
#include "picture/picture.h"
#include "platform/folder.h"
#include "platform/user/silent_backend.h"
#include "platform/user/user.h"
#include "shell/browse.h"
#include "shell/radez.h"
#include "shell/zoom.h"

namespace {

namespace fs = std::filesystem;

std::string source_dir() {
#ifdef RZ_SOURCE_DIR
  return RZ_SOURCE_DIR;
#else
  return ".";
#endif
}

double seconds_of(const std::function<void()>& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BrowseAndZoom(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "rz-bench-browse";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"a.zo", "b.zo"})
    fs::copy_file(source_dir() + "/examples/ega_roses.zo", dir / name);

  // The silent back end: what is timed is the program and the services, not a back end's
  // copy of each frame.
  reset_program();
  win::reset_services();
  win::set_backend(std::make_unique<win::SilentBackend>());
  const std::string first = (dir / "a.zo").string();
  InitApplication(1);
  std::snprintf(cmd_line, sizeof cmd_line, "%s", first.c_str());
  if (!InitInstance(1, SW_SHOWNORMAL) || FileSize == 0) {
    state.SkipWithError("cannot start the program with the sample");
    return;
  }
  win::input::resize(hWnd, 1920, 1080);
  MSG msg;
  GetMessage(&msg, 0, 0, 0);  // the resize, then the paint at the new size
  DispatchMessage(&msg);

  double repaint = 0, browse_time = 0, zoom_time = 0;
  long rounds = 0;
  for (auto _ : state) {
    repaint += seconds_of([] {
      InvalidateRect(hWnd, nullptr, 1);
      UpdateWindow(hWnd);
    });
    browse_time += seconds_of([] {
      browse(hWnd, FIND_NEXT);
      UpdateWindow(hWnd);
      browse(hWnd, FIND_PREVIOUS);
      UpdateWindow(hWnd);
    });
    zoom_time += seconds_of([] {
      for (int16_t step = 1; step <= 8; ++step) {
        zoom_to(step, cxClient / 2, cyClient / 2);
        InvalidateRect(hWnd, nullptr, 1);
        UpdateWindow(hWnd);
      }
      zoom_to(0, 0, 0);
      InvalidateRect(hWnd, nullptr, 1);
      UpdateWindow(hWnd);
    });
    ++rounds;
  }
  const double per_repaint = repaint / double(rounds);
  const double per_browse = browse_time / double(rounds) / 2;
  const double per_zoom = zoom_time / double(rounds) / 9;
  state.counters["repaint_ms"] = per_repaint * 1000;
  state.counters["next_prev_ms"] = per_browse * 1000;
  state.counters["zoom_step_ms"] = per_zoom * 1000;
  state.counters["next_prev/repaint"] = per_browse / per_repaint;
  state.counters["zoom_step/repaint"] = per_zoom / per_repaint;
  DestroyWindow(hWnd);
  reset_program();
  fs::remove_all(dir);
}

BENCHMARK(BM_BrowseAndZoom)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
