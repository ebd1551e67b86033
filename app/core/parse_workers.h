#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/core/archive_chain.h"
#include "app/core/run_files.h"
#include "invoice/invoice_reader.h"
#include "invoice/parsed_file.h"

namespace app {

// Parses the run's files on worker threads ahead of the run's thread, which takes them back one
// by one in the listing's order; a bounded number of files waits parsed at any time.
class ParseWorkers {
 public:
  // The workers a run uses: two when the process may run on two or more cores (the save and the
  // run's thread need the rest), none on one.
  static int WorkerCount();

  // Starts workerCount workers over files for layoutIndex; files outlives the object. No workers
  // start for a count of 0, and then every file is left to the caller.
  ParseWorkers(const std::vector<RunFile>& files, int layoutIndex, int workerCount);
  // Stops the workers and joins them, on every path out of the run.
  ~ParseWorkers();
  ParseWorkers(const ParseWorkers&) = delete;
  ParseWorkers& operator=(const ParseWorkers&) = delete;

  // The file at index, taken in ascending order from 0, each once: its ParsedFile, or nullopt
  // for a file the workers leave to the caller (a file with a problem or without a name, every
  // file when there are no workers). An archive that cannot be opened is the member's failure,
  // as the run's own reading would give it. Calls whileWaiting at short intervals
  // while the file is not ready yet. A throwable that a worker met other than std::exception is
  // rethrown here.
  std::optional<invoice::ParsedFile> Take(std::size_t index,
                                          const std::function<void()>& whileWaiting);

 private:
  struct Slot {
    bool ready = false;
    std::optional<invoice::ParsedFile> parsed;
    std::exception_ptr escaped;
  };

  void Work();
  void Stop();
  bool Parses(const RunFile& file) const;
  invoice::ParsedFile Parse(const RunFile& file, invoice::InvoiceReader& reader,
                            ArchiveChain& archives) const;

  const std::vector<RunFile>& files_;
  const int layoutIndex_;
  const bool working_;
  std::mutex mutex_;
  std::condition_variable spaceFreed_;
  std::condition_variable fileReady_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace app
