#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace xml {

// A byte buffer whose storage survives between uses, so that loading file after file into the
// same document costs no allocation once the buffer has grown to the largest file.
class ByteBuffer {
 public:
  // Makes the buffer size bytes long and returns its start. Contents are undefined when the
  // buffer had to grow; a shorter size keeps the storage. Size 0 is allowed.
  char* Resize(std::size_t size) {
    if (size > capacity_) {
      data_ = std::make_unique_for_overwrite<char[]>(size);
      capacity_ = size;
    }
    size_ = size;
    return data_.get();
  }

  // The first Size() bytes; nullptr while nothing was ever allocated.
  char* Data() { return data_.get(); }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }

  // Writes a zero byte just past the first Size() bytes, which stay as they are (the storage grows
  // when it must); Size() does not change. For parsers that want a terminated text.
  void AppendTerminatingZero() {
    if (size_ == capacity_) {
      auto grown = std::make_unique_for_overwrite<char[]>(size_ + 1);
      if (size_ > 0) {
        std::memcpy(grown.get(), data_.get(), size_);
      }
      data_ = std::move(grown);
      capacity_ = size_ + 1;
    }
    data_[size_] = '\0';
  }

  // Exchanges storage with other, without copying or allocating.
  void Swap(ByteBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace xml
