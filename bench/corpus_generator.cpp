/*
 * Writes a synthetic corpus to disk, one invoice at a time. Each index is rendered into a reused
 * string, saved under its key, and followed by a second file when its extra has one. One lambda
 * does the saving and keeps the totals, while the shape is worked out again from the seed and
 * count.
 */
#include "bench/corpus_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "bench/invoice_corpus.h"

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw std::runtime_error(what + " \"" + path + "\": " + std::strerror(error));
}

// One write per file; the loop only matters for a write cut short by a signal or a full disk.
void WriteWhole(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail("Não foi possível criar o arquivo", path, errno);
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t result = ::write(fd, text.data() + written, text.size() - written);
    if (result < 0 && errno == EINTR) {
      continue;
    }
    if (result <= 0) {
      // Saved before close, which may set errno itself; a write of zero bytes sets no errno, so it
      // is reported as a full disk.
      const int error = result < 0 ? errno : ENOSPC;
      ::close(fd);
      Fail("Não foi possível gravar o arquivo", path, error);
    }
    written += static_cast<std::size_t>(result);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) {
    Fail("Não foi possível gravar o arquivo", path, errno);
  }
}

}  // namespace

CorpusSummary GenerateCorpus(const std::string& folder, std::int64_t count, std::uint64_t seed) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw std::runtime_error("Não foi possível criar a pasta \"" + folder +
                             "\": " + error.message());
  }
  InvoiceCorpus corpus(seed, count);
  CorpusSummary summary;
  std::string text;
  std::string extraText;
  std::string path;
  const auto write = [&](const std::string& name, const std::string& bytes) {
    path.assign(folder);
    path.push_back('/');
    path.append(name);
    WriteWhole(path, bytes);
    const auto size = static_cast<std::int64_t>(bytes.size());
    // The first file sets the minimum outright, since the initial 0 would win every comparison.
    summary.smallestFile = summary.files == 0 ? size : std::min(summary.smallestFile, size);
    summary.largestFile = std::max(summary.largestFile, size);
    summary.bytes += size;
    ++summary.files;
  };
  for (std::int64_t index = 0; index < count; ++index) {
    const std::string& key = corpus.Write(index, text);
    const FolderExtra extra = ExtraOf(seed, index);
    // Must come before the write below, so that the cancellation ends up inside the invoice's own
    // file.
    if (extra == FolderExtra::kCancellationAppended) {
      AppendCancellation(corpus.Facts(), text);
    }
    write(key + "-procNFe.xml", text);
    const std::string extraName = ExtraFileName(extra, key);
    // A copy repeats text byte for byte; an empty name means the extra has no file of its own.
    if (extra == FolderExtra::kCopy) {
      write(extraName, text);
    } else if (!extraName.empty()) {
      WriteExtraDocument(extra, corpus.Facts(), extraText);
      write(extraName, extraText);
    }
  }
  summary.shape = ShapeOf(seed, count);
  return summary;
}

}  // namespace bench
