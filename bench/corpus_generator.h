#pragma once

#include <cstdint>
#include <string>

#include "bench/folder_documents.h"

namespace bench {

// What a corpus generation wrote.
struct CorpusSummary {
  std::int64_t files = 0;
  std::int64_t bytes = 0;
  std::int64_t smallestFile = 0;
  std::int64_t largestFile = 0;
  // What the files give the run.
  CorpusShape shape;
};

// Writes the count invoice files of the corpus of seed into folder (created when missing), named
// after their access keys as "<key>-procNFe.xml", and the other files of a real folder that
// ExtraOf gives some of them (see ExtraFileName); files of the same names are replaced, nothing
// else in the folder is touched. count 0 writes nothing. Throws std::runtime_error naming the
// path and the system's reason when a folder or file cannot be written.
CorpusSummary GenerateCorpus(const std::string& folder, std::int64_t count, std::uint64_t seed);

}  // namespace bench
