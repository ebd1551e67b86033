#pragma once

#include <cstdint>

#include "xml/byte_buffer.h"

namespace xml {

// The most bytes a document may have, read from a file or decompressed from an archive: a real
// invoice is far smaller, and reading a stray multi-gigabyte one could exhaust memory and lose
// the whole run.
inline constexpr std::int64_t kLargestDocument = std::int64_t{64} * 1024 * 1024;

// Where a document's bytes come from: a file on disk, a member of an archive.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Reads every byte from the first into buffer (size 0 when there are none); may be called
  // again to read them afresh. Raises base::Error with a load error message (see
  // LoadErrorMessage) when they cannot be read or pass kLargestDocument.
  virtual void ReadAll(ByteBuffer& buffer) const = 0;
};

}  // namespace xml
