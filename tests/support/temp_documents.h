#pragma once

#include <string>

#include "invoice_fixture.h"

namespace invoice_test {

// Inline documents written to files of a temporary folder that goes with the object.
class TempDocuments {
 public:
  // Writes bytes to a new file of the folder and returns its path.
  std::string Write(const std::string& bytes) {
    const std::string path = folder_ / ("doc" + std::to_string(++count_) + ".xml");
    testsupport::WriteFile(path, bytes);
    return path;
  }

  // The folder's path joined with name.
  std::string PathOf(const std::string& name) const { return folder_ / name; }

 private:
  testsupport::TempFolder folder_;
  int count_ = 0;
};

}  // namespace invoice_test
