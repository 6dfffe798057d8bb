// The "did you mean" hints: the distance of two words, and the word offered for a typo.
#include "cli/suggest.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Suggest, EditDistance) {
  struct Case {
    const char *a, *b;
    size_t distance;
  };
  const Case cases[] = {
      {"", "", 0},
      {"width", "width", 0},
      {"widht", "width", 1},  // a swap is one
      {"rendr", "render", 1},
      {"", "abc", 3},
      {"propor", "prop", 2},
      {"kitten", "sitting", 3},
      {"ab", "ba", 1},
      {"abc", "ca", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(edit_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(Suggest, Offered) {
  const std::vector<const char*> options = {"--help", "--width",      "-W",       "--height",
                                            "-H",     "--invers",     "--propor", "--output",
                                            "-o",     "--background", "-d"};
  const std::vector<const char*> commands = {"check", "info", "render", "dump", "salvage"};
  struct Case {
    const char* typed;
    const std::vector<const char*>* known;
    const char* offered;
  };
  const Case cases[] = {
      {"--widht", &options, "; did you mean --width?"},
      {"--wdth", &options, "; did you mean --width?"},
      {"-width", &options, "; did you mean --width?"},  // one dash
      {"--inverse", &options, "; did you mean --invers?"},
      {"--invert", &options, "; did you mean --invers?"},
      {"--prop", &options, "; did you mean --propor?"},  // a synonym: two edits away
      {"--outdir", &options, "; did you mean -d?"},
      {"--frobnicate", &options, ""},
      {"--x", &options, ""},  // single letters are near everything: never offered
      {"rendr", &commands, "; did you mean render?"},
      {"chek", &commands, "; did you mean check?"},
      {"inof", &commands, "; did you mean info?"},
      {"dmp", &commands, "; did you mean dump?"},
      {"frob", &commands, ""},
      {"repair", &commands, "; did you mean salvage?"},
      {"thumb", &commands, ""},  // a synonym whose word is not known here is not offered
  };
  for (const Case& c : cases) EXPECT_EQ(did_you_mean(c.typed, *c.known), c.offered) << c.typed;
}
