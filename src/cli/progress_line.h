// The progress of a run over many files: one line on standard error, rewritten in place,
// with the files done of the total, the current rate and the time left. It is shown only
// when standard error is a terminal; otherwise nothing is ever printed.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Shown on `to` only when it is a terminal and there is more than one file.
  explicit ProgressLine(size_t total, FILE* to = stderr);
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // One more file done. The line is redrawn at most ten times a second, and at the end.
  void step();
  // Takes the line off the terminal, so that other output can follow.
  void clear();

  bool shown() const { return shown_; }

  // The text of the line for `done` of `total` files at `rate` files per second (0 when not
  // known yet): "1234/5000 files  812/s  0:05 left".
  static std::string text(size_t done, size_t total, double rate);

 private:
  void draw(Clock::time_point now);

  FILE* to_;
  size_t total_, done_ = 0;
  bool shown_, drawn_ = false;
  bool dumb_ = false;  // TERM=dumb: no escape sequences, spaces erase
  size_t width_ = 0;   // on a dumb terminal: the columns of the line drawn last
  Clock::time_point last_draw_{};
  std::deque<std::pair<Clock::time_point, size_t>> recent_;  // (when, done) for the rate
};
