// Splits a collection into stable shares by a hash of each file's path below its operand.
#include "cli/collection_shard.h"

#include <algorithm>

#include "cli/messages.h"

Option shard_option(Shard* shard) {
  return {nullptr, "--shard", opt::share(&shard->k, &shard->n, 1000000), to_translate("needs K/N"),
          to_translate("wants K/N, 1 <= K <= N <= 1000000")};
}

namespace {

// FNV-1a multiplies modulo 2^64: the product is made whole in 128 bits and cut to its low
// half, so the wrap is said once and the integer sanitizers see no overflow.
__extension__ typedef unsigned __int128 Wide;
uint64_t times_mod_2_64(uint64_t a, uint64_t b) {
  return static_cast<uint64_t>(static_cast<Wide>(a) * b & ~uint64_t(0));
}

}  // namespace

uint64_t fnv1a(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h = times_mod_2_64(h, 0x100000001b3u);
  }
  return h;
}

bool in_shard(const CollectionEntry& entry, const Shard& shard) {
  if (shard.n <= 1) return true;
  return fnv1a(entry.relative) % uint64_t(shard.n) == uint64_t(shard.k - 1);
}

std::vector<CollectionEntry> take_shard(std::vector<CollectionEntry> entries, const Shard& shard) {
  if (shard.n <= 1) return entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const CollectionEntry& e) { return !in_shard(e, shard); }),
                entries.end());
  return entries;
}
