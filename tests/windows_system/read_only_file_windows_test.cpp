// Opening an invoice for reading on Windows: the reasons a path that is no readable file gives,
// and a file that another program holds open for writing is still read.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "invoice_fixture.h"
#include "windows_files.h"
#include "xml/byte_buffer.h"
#include "xml/read_only_file.h"

namespace {

using testsupport::TempFolder;
using testsupport::Wide;
using testsupport::WriteFile;

std::string OpenFailure(const std::string& path) {
  try {
    xml::ReadOnlyFile file(path);
  } catch (const base::Error& error) {
    return error.what();
  }
  return "(opened)";
}

TEST(WindowsReadOnlyFile, PathsThatAreNoReadableFileSayWhy) {
  TempFolder folder;
  WriteFile(folder / "nota.xml", "<r/>");
  std::filesystem::create_directory(Wide(folder / "pasta.xml"));
  const std::string missing = "O arquivo não existe.\r\nLine: 0\r\n";
  struct Case {
    std::string name;
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"missing file", folder / "nao-existe.xml", missing},
      {"below a regular file", folder / "nota.xml\\x.xml", missing},
      {"missing folder", folder / "nao\\existe.xml", missing},
      {"folder", folder / "pasta.xml",
       "O caminho indicado é uma pasta, não um arquivo.\r\nLine: 0\r\n"},
      {"device", "NUL", "O caminho indicado não é um arquivo comum.\r\nLine: 0\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenFailure(c.path), c.expected) << c.name;
  }
}

TEST(WindowsReadOnlyFile, ReadsAnAccentedFileThatAnotherProgramIsWriting) {
  TempFolder folder;
  const std::string path = folder / "Março_ção.xml";
  WriteFile(path, "<nota>conteúdo</nota>");
  const HANDLE writer =
      CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  xml::ByteBuffer buffer;
  xml::ReadOnlyFile(path).ReadAll(buffer);
  CloseHandle(writer);
  EXPECT_EQ(std::string(buffer.Data(), buffer.Size()), "<nota>conteúdo</nota>");
}

TEST(WindowsReadOnlyFile, FileThatSharesNothingIsReportedInUse) {
  TempFolder folder;
  const std::string path = folder / "nota.xml";
  WriteFile(path, "<r/>");
  const testsupport::LockedFile lock(path);
  EXPECT_EQ(OpenFailure(path),
            "O arquivo está em uso por outro programa, que não permite lê-lo.\r\nLine: 0\r\n");
}

}  // namespace
