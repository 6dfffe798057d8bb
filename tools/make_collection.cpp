// Writes a tree of generated pictures, for measuring runs over whole collections:
//   make-collection DIR COUNT
// COUNT pictures go into DIR/NNN/ folders of 100 each, both header forms and all three
// screen heights in turn, each a few hundred lines and characters from a fixed sequence of
// numbers, so the tree comes out byte for byte the same on every run.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "zowrite.h"

namespace {

// A linear congruential sequence: the same numbers everywhere. It works modulo 2^32 on
// purpose, said so in the arithmetic rather than left to unsigned wrapping.
struct Numbers {
  uint32_t state;
  int below(int n) {
    state = uint32_t((uint64_t(state) * 1103515245u + 12345u) & 0xFFFFFFFFu);
    return int((state >> 8) % uint32_t(n));
  }
};

zo::Writer picture(int n) {
  static const int heights[] = {zo::kCga, zo::kEga, zo::kVga};
  const int height = heights[n % 3];
  Numbers r{uint32_t((uint64_t(uint32_t(n)) * 2654435761u + 1u) & 0xFFFFFFFFu)};
  zo::Writer w = n % 2 ? zo::Writer::old_format(height, n % 3)
                       : zo::Writer::new_format(height, n % 3, "RZGEN",
                                                zo::cp866("Рисунок " + std::to_string(n)));
  for (int run = 0; run < 20; ++run) {
    w.colour(1 + r.below(15));
    w.move(r.below(32001), r.below(24001));
    for (int k = 0; k < 15; ++k) w.draw(r.below(32000), r.below(24001));
  }
  w.colour(15);
  w.text(2000, 1000 + r.below(20000), zo::cp866("Collection " + std::to_string(n)));
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: make-collection DIR COUNT\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int count = std::atoi(argv[2]);
  try {
    for (int n = 0; n < count; ++n) {
      char folder[16];
      std::snprintf(folder, sizeof folder, "%03d", n / 100);
      std::filesystem::create_directories(dir + "/" + folder);
      char name[32];
      std::snprintf(name, sizeof name, "/pic%05d.zo", n);
      picture(n).save(dir + "/" + folder + name);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-collection: %s\n", e.what());
    return 1;
  }
  return 0;
}
