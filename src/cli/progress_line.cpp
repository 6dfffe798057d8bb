// Draws the progress line of a run over many files on a terminal.
#include "cli/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "platform/catalogue.h"

namespace {

// The rate is taken over the last few seconds, so it follows the files being done now.
constexpr auto kRateWindow = std::chrono::seconds(5);
constexpr auto kRedraw = std::chrono::milliseconds(100);

std::string clock_text(long seconds) {
  char buf[32];
  if (seconds >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld", seconds / 60, seconds % 60);
  return buf;
}

// The columns a UTF-8 line takes on a terminal: one a character, its continuation bytes none.
size_t columns(const std::string& line) {
  size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

ProgressLine::ProgressLine(size_t total, FILE* to)
    : to_(to), total_(total), shown_(total > 1 && ::isatty(::fileno(to))) {
  const char* term = std::getenv("TERM");
  dumb_ = term && !std::strcmp(term, "dumb");
  if (!shown_) return;
  const auto now = Clock::now();
  recent_.emplace_back(now, 0);
  draw(now);
}

ProgressLine::~ProgressLine() { clear(); }

std::string ProgressLine::text(size_t done, size_t total, double rate) {
  std::string s = printed(catalogue::text("%s/%s files"), std::to_string(done).c_str(),
                          std::to_string(total).c_str());
  if (rate > 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, rate >= 10 ? "%.0f/s" : "%.1f/s", rate);
    s += "  " + std::string(buf);
    if (done < total)
      s += "  " + printed(catalogue::text("%s left"),
                          clock_text(std::lround(double(total - done) / rate)).c_str());
  }
  return s;
}

void ProgressLine::step() {
  ++done_;
  if (!shown_) return;
  const auto now = Clock::now();
  recent_.emplace_back(now, done_);
  while (recent_.size() > 2 && now - recent_[1].first > kRateWindow) recent_.pop_front();
  if (done_ == total_ || now - last_draw_ >= kRedraw) draw(now);
}

void ProgressLine::draw(Clock::time_point now) {
  double rate = 0;
  const auto& [then, done_then] = recent_.front();
  const double seconds = std::chrono::duration<double>(now - then).count();
  if (seconds > 0.2) rate = double(done_ - done_then) / seconds;
  // Carriage return, the text, then erase what is left of a longer line before it: with
  // the terminal's sequence, or on a dumb one (TERM=dumb, an editor's shell) with spaces.
  const std::string line = text(done_, total_, rate);
  if (dumb_) {
    const size_t width = columns(line);
    const size_t pad = width < width_ ? width_ - width : 0;
    std::fprintf(to_, "\r%s%s", line.c_str(), std::string(pad, ' ').c_str());
    width_ = width;
  } else {
    std::fprintf(to_, "\r%s\033[K", line.c_str());
  }
  std::fflush(to_);
  drawn_ = true;
  last_draw_ = now;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  if (dumb_) std::fprintf(to_, "\r%s\r", std::string(width_, ' ').c_str());
  else std::fprintf(to_, "\r\033[K");
  std::fflush(to_);
  drawn_ = false;
}
