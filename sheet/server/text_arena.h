#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sheet {

// Holds the texts of a worksheet's cells in large blocks, so that a cell stores a slot number
// instead of owning a heap string. A slot keeps its capacity: a later text that fits is
// written over it, so rewriting a cell does not grow the arena. Slots are never freed one by one;
// Clear releases everything.
class TextArena {
 public:
  // Stores text (at most a block less its header, far above a cell's limit) in a new slot with
  // room for exactly its bytes; returns the slot's number. Raises std::length_error beyond that.
  std::uint64_t Add(std::string_view text);
  // The room of a slot in bytes.
  std::uint32_t Capacity(std::uint64_t slot) const;
  // Overwrites a slot with a text no longer than its capacity.
  void Overwrite(std::uint64_t slot, std::string_view text);
  // The first length bytes of a slot; the view lives until the slot is overwritten or cleared.
  std::string_view Text(std::uint64_t slot, std::uint32_t length) const;
  // Bytes of text storage held, for memory accounting.
  std::size_t BytesHeld() const { return blocks_.size() * kBlockSize; }
  // Releases every slot and block.
  void Clear();

 private:
  // Far larger than the longest cell text, so that any text fits an empty block.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  // A slot starts with its capacity as a 4-byte header, followed by the text's bytes.
  static constexpr std::size_t kHeaderSize = sizeof(std::uint32_t);

  char* At(std::uint64_t slot) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t usedInLastBlock_ = kBlockSize;
};

}  // namespace sheet
