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
  // start for a count of 0, and then Take parses each file itself, through ownReader.
  ParseWorkers(const std::vector<RunFile>& files, int layoutIndex, int workerCount,
               invoice::InvoiceReader& ownReader);
  // Stops the workers and joins them, on every path out of the run.
  ~ParseWorkers();
  ParseWorkers(const ParseWorkers&) = delete;
  ParseWorkers& operator=(const ParseWorkers&) = delete;

  // The file at index, taken in ascending order from 0, each once, as ParseFile makes it: a file
  // listed with a problem, or whose archive cannot be opened, fails with that reason. Calls
  // whileWaiting at short intervals while the workers have not finished it (and, when they are
  // quick, a few files after it, so as to be woken less often). A throwable that a worker met
  // other than std::exception is rethrown here.
  invoice::ParsedFile Take(std::size_t index, const std::function<void()>& whileWaiting);

 private:
  struct Slot {
    bool ready = false;
    invoice::ParsedFile parsed;
    std::exception_ptr escaped;
  };

  // The files the run's thread waits for, from the one it takes next; all parsed wakes it.
  struct Batch {
    std::size_t first = 0;
    std::size_t last = 0;
  };

  void Work();
  void Stop();
  // Whether every file of the awaited batch is parsed; the mutex is held.
  bool BatchReady() const;
  invoice::ParsedFile Parse(const RunFile& file, invoice::InvoiceReader& reader,
                            ArchiveChain& archives) const;

  const std::vector<RunFile>& files_;
  const int layoutIndex_;
  const bool working_;
  // The caller's reader and archives, for the files it parses when there are no workers.
  invoice::InvoiceReader& ownReader_;
  ArchiveChain ownArchives_;
  std::mutex mutex_;
  std::condition_variable spaceFreed_;
  std::condition_variable fileReady_;
  std::vector<Slot> slots_;
  std::size_t next_ = 0;
  std::size_t taken_ = 0;
  std::optional<Batch> awaited_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace app
