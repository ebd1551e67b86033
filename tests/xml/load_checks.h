#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace xml_test {

// A document every test can load.
inline const std::string kGoodDocument = "<ok><n>bom</n></ok>";

// The message of the load of path that fails; "(no error)" when it loads.
inline std::string LoadFailure(xml::XmlDocument& document, const std::string& path) {
  try {
    document.Load(path);
  } catch (const base::Error& error) {
    return error.what();
  }
  return "(no error)";
}

// After any failure the same object must be empty and load the next file normally.
inline void ExpectEmptyThenReloads(xml::XmlDocument& document, invoice_test::TempDocuments& files) {
  EXPECT_TRUE(document.DocumentElement().Empty());
  document.Load(files.Write(kGoodDocument));
  EXPECT_EQ(document.DocumentElement().FindChildByName("n").Text(), "bom");
}

// One input of a table of loads and what it gives.
struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

}  // namespace xml_test
