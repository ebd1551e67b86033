// Inputs that once broke the invoice pipeline under the fuzzer, and the sample invoices that
// seed it, put through the very pipeline and properties the fuzz target checks.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/invoice_pipeline.h"
#include "invoice_fixture.h"

#ifndef EXTRAIR_FUZZ_REGRESSIONS
#error "EXTRAIR_FUZZ_REGRESSIONS must name fuzz/regressions"
#endif
#ifndef EXTRAIR_SAMPLES_DIR
#error "EXTRAIR_SAMPLES_DIR must name the sample invoices"
#endif

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file() && entry.path().extension() != ".md") {
        files.push_back(entry.path().string());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void ExpectEveryPropertyHolds(const std::vector<std::string>& files) {
  fuzzing::InvoicePipeline pipeline;
  for (const std::string& file : files) {
    EXPECT_EQ(pipeline.Check(testsupport::ReadFile(file)), "") << file;
  }
}

TEST(FuzzRegressions, EveryKeptInputPassesThePipeline) {
  const std::vector<std::string> files = FilesIn(EXTRAIR_FUZZ_REGRESSIONS);
  ASSERT_FALSE(files.empty()) << "no inputs in " << EXTRAIR_FUZZ_REGRESSIONS;
  ExpectEveryPropertyHolds(files);
}

TEST(FuzzRegressions, EverySeedInvoicePassesThePipeline) {
  const std::vector<std::string> files = FilesIn(EXTRAIR_SAMPLES_DIR);
  if (files.empty()) {
    GTEST_SKIP() << "sample invoices not found at " << EXTRAIR_SAMPLES_DIR;
  }
  ExpectEveryPropertyHolds(files);
}

}  // namespace
