#include "app/core/parse_workers.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/core/archive_chain.h"
#include "app/core/usable_cores.h"
#include "invoice/invoice_reader.h"
#include "xml/byte_source.h"
#include "xml/read_only_file.h"

namespace app {
namespace {

// Enough files ahead to keep both workers busy past an odd slow file, few enough that the
// parsed rows waiting cost little memory.
constexpr std::size_t kFilesAhead = 256;

// Often enough for the system to see the window respond while the run's thread waits.
constexpr std::chrono::milliseconds kWaitInterval{30};

// The run's thread is quicker than the workers, so it would wait, and be woken, at nearly every
// file; waiting for this many at once spares most of those wake-ups, each a system call. A wait
// that outlasts one interval ends as soon as the file at hand is parsed, so that slow files (a
// network folder) keep the progress and a stop request as prompt as one file at a time would.
constexpr std::size_t kFilesPerWait = 64;
static_assert(kFilesPerWait <= kFilesAhead, "the workers stop at the window's end");

}  // namespace

int ParseWorkers::WorkerCount() {
  return UsableCores() >= 2 ? 2 : 0;
}

ParseWorkers::ParseWorkers(const std::vector<RunFile>& files, int layoutIndex, int workerCount,
                           invoice::InvoiceReader& ownReader)
    : files_(files),
      layoutIndex_(layoutIndex),
      working_(workerCount > 0),
      ownReader_(ownReader),
      slots_(kFilesAhead) {
  try {
    for (int i = 0; i < workerCount; ++i) {
      threads_.emplace_back([this] { Work(); });
    }
  } catch (...) {
    // A thread the system would not start leaves the started ones to be joined here.
    Stop();
    throw;
  }
}

ParseWorkers::~ParseWorkers() {
  Stop();
}

void ParseWorkers::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  spaceFreed_.notify_all();
  for (std::thread& thread : threads_) {
    if (thread.joinable()) {
      thread.join();
    }
  }
}

invoice::ParsedFile ParseWorkers::Parse(const RunFile& file, invoice::InvoiceReader& reader,
                                        ArchiveChain& archives) const {
  if (!file.problem.empty()) {
    invoice::ParsedFile refused;
    refused.failure = file.problem;
    return refused;
  }
  if (file.members.empty()) {
    return invoice::ParseFile(
        reader, [&reader, &file] { reader.Load(xml::FileAtPath(file.path)); }, layoutIndex_);
  }
  const xml::ByteSource* member = nullptr;
  try {
    member = &archives.MemberOf(file);
  } catch (const std::exception& error) {
    invoice::ParsedFile refused;
    refused.failure = error.what();
    return refused;
  }
  return invoice::ParseFile(
      reader, [&reader, member] { reader.Load(*member); }, layoutIndex_);
}

void ParseWorkers::Work() {
  // Each worker reads through a document object of its own, and opens the archives it reads
  // members of for itself: the members of one archive are shared out between the workers.
  invoice::InvoiceReader reader;
  ArchiveChain archives;
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex_);
      spaceFreed_.wait(lock, [this] {
        return stopping_ || next_ >= files_.size() || next_ < taken_ + kFilesAhead;
      });
      if (stopping_ || next_ >= files_.size()) {
        return;
      }
      index = next_++;
    }
    Slot done;
    done.ready = true;
    try {
      done.parsed = Parse(files_[index], reader, archives);
    } catch (...) {
      done.escaped = std::current_exception();
    }
    bool wake = false;
    {
      const std::lock_guard lock(mutex_);
      slots_[index % kFilesAhead] = std::move(done);
      wake = awaited_ && BatchReady();
    }
    if (wake) {
      fileReady_.notify_one();
    }
  }
}

bool ParseWorkers::BatchReady() const {
  for (std::size_t index = awaited_->first; index <= awaited_->last; ++index) {
    if (!slots_[index % kFilesAhead].ready) {
      return false;
    }
  }
  return true;
}

invoice::ParsedFile ParseWorkers::Take(std::size_t index,
                                       const std::function<void()>& whileWaiting) {
  if (!working_) {
    return Parse(files_[index], ownReader_, ownArchives_);
  }
  Slot taken;
  {
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[index % kFilesAhead];
    if (!slot.ready) {
      awaited_ = Batch{index, std::min(index + kFilesPerWait, files_.size()) - 1};
      while (!fileReady_.wait_for(lock, kWaitInterval, [this] { return BatchReady(); })) {
        awaited_ = Batch{index, index};
        // The window answers its events while a worker still reads the file.
        lock.unlock();
        whileWaiting();
        lock.lock();
      }
      awaited_.reset();
    }
    taken = std::move(slot);
    slot = Slot{};
    ++taken_;
  }
  spaceFreed_.notify_all();
  if (taken.escaped) {
    std::rethrow_exception(taken.escaped);
  }
  return std::move(taken.parsed);
}

}  // namespace app
