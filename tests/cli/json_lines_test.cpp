// The JSON lines of check and info: names kept losslessly, the keys in their order, and a
// stable share of a collection.
#include "cli/json_lines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/collection_shard.h"

namespace {

TEST(JsonLines, Strings) {
  struct Case {
    std::string in, json;
    bool utf8;
  };
  const Case cases[] = {
      {"a.zo", "\"a.zo\"", true},
      {"a\"b\\c", "\"a\\\"b\\\\c\"", true},
      {"tab\there\n", "\"tab\\there\\n\"", true},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\"", true},
      {"Дом.zo", "\"Дом.zo\"", true},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", true},  // a four-byte sequence
      {"\xC4\xEE\xEC.zo", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.zo\"", false},  // cp1251
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},                        // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", false},        // a surrogate
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", false},                        // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_string(c.in), c.json) << c.in;
    EXPECT_EQ(is_utf8(c.in), c.utf8) << c.in;
  }
}

TEST(JsonLines, Base64) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"\xC4\xEE\xEC.zo", "xO7sLnpv"},
      {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(base64(in), out) << in;
  // A name that is not UTF-8 is kept beside its readable form.
  EXPECT_EQ(json_file_keys("a.zo"), "\"file\": \"a.zo\", \"file_base64\": null");
  EXPECT_EQ(json_file_keys("\xC4.zo"),
            "\"file\": \"\xEF\xBF\xBD.zo\", \"file_base64\": \"xC56bw==\"");
}

TEST(JsonLines, FaultLines) {
  EXPECT_EQ(json_valid_line("a.zo"),
            "{\"file\": \"a.zo\", \"file_base64\": null, \"valid\": true, \"error\": null}\n");
  EXPECT_EQ(json_fault_line("a.zo", false, {"first_word_zero", 5, "not a valid ZO picture: x"},
                            JsonKeys::check),
            "{\"file\": \"a.zo\", \"file_base64\": null, \"valid\": false, \"error\": {\"kind\": "
            "\"first_word_zero\", \"offset\": 5, \"message\": \"not a valid ZO picture: x\"}}\n");
  // Unreadable: valid is null, and so is every key of the description.
  const std::string line = json_fault_line(
      "b.zo", std::nullopt, {"unreadable", std::nullopt, "cannot read: E"}, JsonKeys::info);
  EXPECT_EQ(line.rfind("{\"file\": \"b.zo\", \"file_base64\": null, \"valid\": null, \"error\": "
                       "{\"kind\": \"unreadable\", \"offset\": null, \"message\": \"cannot read: "
                       "E\"}, \"file_length\": null, ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find("\"stream_offset\": null}\n"), std::string::npos) << line;
}

TEST(Shard, StableAndWhole) {
  // The hash is FNV-1a of the bytes: its published values, the same on every machine.
  EXPECT_EQ(fnv1a(""), 0xcbf29ce484222325u);
  EXPECT_EQ(fnv1a("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(fnv1a("foobar"), 0x85944171f73967e8u);
  // Every entry lands in exactly one of N shards, and by its path below its folder alone.
  std::vector<CollectionEntry> all;
  for (int i = 0; i < 200; ++i)
    all.push_back({"/mnt/a/" + std::to_string(i) + ".zo", std::to_string(i) + ".zo", true, ""});
  for (int n : {1, 2, 3, 7}) {
    std::multiset<std::string> seen;
    for (int k = 1; k <= n; ++k)
      for (const CollectionEntry& e : take_shard(all, {k, n})) {
        seen.insert(e.relative);
        CollectionEntry elsewhere = e;
        elsewhere.path = "/data/" + e.relative;  // the collection mounted elsewhere
        EXPECT_TRUE(in_shard(elsewhere, {k, n})) << e.relative;
      }
    EXPECT_EQ(seen.size(), all.size()) << n;
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), all.size()) << n;
  }
  // Not all in one shard: the share is a share.
  EXPECT_LT(take_shard(all, {1, 2}).size(), all.size());
  EXPECT_GT(take_shard(all, {1, 2}).size(), 0u);
}

}  // namespace
