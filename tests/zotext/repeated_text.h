// A text of more than 2^31 bytes that takes little memory: one block of a memory file mapped
// again and again, where the system can map a file so.
#pragma once
#include <cstdint>
#include <string_view>

// `head`, then filler bytes, then `tail`: at least `length` bytes in all, read-only. Every
// block of the middle is the same block of a memory file, mapped once for each.
class RepeatedText {
 public:
  static constexpr uint64_t kBlock = uint64_t(1) << 20;

  // Whether this system maps one block of a memory file at many places of a reserved range
  // (Linux's memfd_create and mmap); elsewhere no text is made.
  static bool can_make();

  RepeatedText() = default;
  ~RepeatedText();
  RepeatedText(const RepeatedText&) = delete;
  RepeatedText& operator=(const RepeatedText&) = delete;

  // Makes the text; a test's fatal failure when it cannot.
  void make(std::string_view head, char filler, std::string_view tail, uint64_t length);

  std::string_view text() const { return {base_, size_}; }
  uint64_t filler_count() const { return filler_count_; }

 private:
  // The system's part: the three blocks of the memory file (the first, every middle one, the
  // last) mapped over `blocks` blocks from base_; a fatal failure when it cannot.
  void map_blocks(std::string_view head, char filler, std::string_view tail, uint64_t blocks);
  void unmap();

  int fd_ = -1;
  char* base_ = nullptr;
  uint64_t size_ = 0;
  uint64_t filler_count_ = 0;
};
