// The libFuzzer entry: every input is an invoice file put through the pipeline; a broken
// property aborts, so that libFuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/invoice_pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::InvoicePipeline pipeline;
  const std::string fault =
      pipeline.Check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "broken property: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
