// Validation at memory speed: a valid picture file of 16 MB and one of 256 MB checked end to end by
// `rorezivi-cli check` (a process of its own: open, read, validate), validated in process by
// tstZo, and copied by memcpy, in the same iterations. The counters give milliseconds for
// each and the ratio memcpy/check: how close the whole check comes to one copy of its bytes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/picture.h"

extern char** environ;

namespace {

// A busy picture of `file_bytes` bytes at most: the header and commands of a sample, its commands
// repeated to the size. (A picture's commands come in runs, a colour, then its lines, then its
// text.)
std::vector<uint8_t> busy_picture(size_t file_bytes) {
  std::ifstream in(std::string(RZ_SOURCE_DIR) + "/examples/ega_roses.zo", std::ios::binary);
  std::vector<uint8_t> sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Buffer = sample.data();
  FileSize = uint32_t(sample.size());
  if (sample.empty() || tstZo() != 1) return {};
  const size_t header = size_t(Buffer_firstcmd - Buffer);
  std::vector<uint8_t> out(sample.begin(), sample.begin() + std::ptrdiff_t(header));
  out.reserve(file_bytes);
  while (out.size() + (sample.size() - header) <= file_bytes)
    out.insert(out.end(), sample.begin() + std::ptrdiff_t(header), sample.end());
  Buffer = nullptr;
  FileSize = 0;
  return out;
}

std::string cli_path() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (self.parent_path() / "rorezivi-cli").string();
}

// Runs the command and gives its exit status, or -1.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CheckVersusMemcpy(benchmark::State& state) {
  const std::string cli = cli_path();
  if (cli.empty() || access(cli.c_str(), X_OK) != 0) {
    state.SkipWithError("rorezivi-cli is not beside the benchmark");
    return;
  }
  std::vector<uint8_t> bytes = busy_picture(size_t(state.range(0)) << 20);
  if (bytes.empty()) {
    state.SkipWithError("cannot load the sample picture");
    return;
  }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("rz_bench_check_" + std::to_string(getpid()) + ".zo"))
                               .string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::vector<uint8_t> copy(bytes.size(), 1);  // touched once, so the copy meets no page faults
  if (run({cli, "check", "-q", path}) != 0) {  // also brings the file into the page cache
    state.SkipWithError("the benchmark's picture does not check as valid");
    std::filesystem::remove(path);
    return;
  }

  double copy_s = 0, validate_s = 0, check_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    copy_s += seconds_since(start);

    start = std::chrono::steady_clock::now();
    Buffer = bytes.data();
    FileSize = uint32_t(bytes.size());
    const int valid = tstZo();
    benchmark::DoNotOptimize(valid);
    validate_s += seconds_since(start);

    start = std::chrono::steady_clock::now();
    const int status = run({cli, "check", "-q", path});
    check_s += seconds_since(start);
    if (valid != 1 || status != 0) {
      state.SkipWithError("validation failed");
      break;
    }
  }
  Buffer = nullptr;
  FileSize = 0;
  std::filesystem::remove(path);

  const double n = double(state.iterations());
  state.counters["memcpy_ms"] = copy_s / n * 1e3;
  state.counters["tstZo_ms"] = validate_s / n * 1e3;
  state.counters["check_ms"] = check_s / n * 1e3;
  state.counters["tstZo_GB/s"] = double(bytes.size()) / (validate_s / n) / 1e9;
  state.counters["memcpy/check"] = copy_s / check_s;
  state.counters["memcpy/tstZo"] = copy_s / validate_s;
}
BENCHMARK(BM_CheckVersusMemcpy)
    ->ArgName("MB")
    ->Arg(16)
    ->Arg(256)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
