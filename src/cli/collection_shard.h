// A stable share of a collection, for splitting one run between machines or jobs: --shard
// K/N keeps the files whose path below its operand hashes to K of N. The hash is FNV-1a of
// the path's bytes, so a file lands in the same shard on every machine, whatever the order
// of the walk or the folder the collection is mounted at; the N shards together are the
// whole collection, each file in exactly one.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/collection_walk.h"
#include "cli/options.h"

struct Shard {
  int k = 1, n = 1;  // the share K of N; 1/1 is the whole collection
};

// The row of --shard K/N, 1 <= K <= N <= 1000000.
Option shard_option(Shard* shard);

// The 64-bit FNV-1a hash of the bytes.
uint64_t fnv1a(std::string_view bytes);

// Whether the entry belongs to the shard: by its path below the folder it was found in (the
// file's own name when it was named).
bool in_shard(const CollectionEntry& entry, const Shard& shard);

// The entries of the shard, in their order.
std::vector<CollectionEntry> take_shard(std::vector<CollectionEntry> entries, const Shard& shard);
