#include "sheet/server/text_arena.h"

#include <cstring>
#include <stdexcept>

namespace sheet {

char* TextArena::At(std::uint64_t slot) const {
  return blocks_[slot / kBlockSize].get() + slot % kBlockSize;
}

std::uint64_t TextArena::Add(std::string_view text) {
  const std::size_t needed = kHeaderSize + text.size();
  if (needed > kBlockSize) {
    throw std::length_error("text longer than an arena block");
  }
  if (kBlockSize - usedInLastBlock_ < needed) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    usedInLastBlock_ = 0;
  }
  const std::uint64_t slot = (blocks_.size() - 1) * kBlockSize + usedInLastBlock_;
  usedInLastBlock_ += needed;
  const auto capacity = static_cast<std::uint32_t>(text.size());
  char* place = At(slot);
  std::memcpy(place, &capacity, kHeaderSize);
  if (!text.empty()) {
    std::memcpy(place + kHeaderSize, text.data(), text.size());
  }
  return slot;
}

std::uint32_t TextArena::Capacity(std::uint64_t slot) const {
  std::uint32_t capacity = 0;
  std::memcpy(&capacity, At(slot), kHeaderSize);
  return capacity;
}

void TextArena::Overwrite(std::uint64_t slot, std::string_view text) {
  if (!text.empty()) {
    std::memcpy(At(slot) + kHeaderSize, text.data(), text.size());
  }
}

std::string_view TextArena::Text(std::uint64_t slot, std::uint32_t length) const {
  return {At(slot) + kHeaderSize, length};
}

void TextArena::Clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  usedInLastBlock_ = kBlockSize;
}

}  // namespace sheet
