// The folder listing against what a Windows folder search does on its own: folders and 8.3
// short names that match "*.xml", letters in any case, accents, hidden files.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/folder_listing.h"
#include "invoice_fixture.h"
#include "windows_files.h"

namespace {

using testsupport::TempFolder;
using testsupport::Wide;
using testsupport::WriteFile;

// What the system's own "*.xml" search yields, as names.
std::vector<std::wstring> SystemSearch(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(Wide(folder + "\\*.xml").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return names;
  }
  do {
    names.push_back(entry.cFileName);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

TEST(WindowsFolderListing, LongNamesOnlyFoldersAndHiddenFilesIncludedInOrdinalOrder) {
  TempFolder folder;
  for (const char* name : {"f.xmlx", "B.XML", "Março_ção.xml", "a.xml", "nota.txt", "g.xml.bak",
                           "oculta.xml", "Z.xml"}) {
    WriteFile(folder / name, "x");
  }
  std::filesystem::create_directory(Wide(folder / "x.xml"));
  ASSERT_TRUE(SetFileAttributesW(Wide(folder / "oculta.xml").c_str(),
                                 FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

  // The trap is there: the system's search matches f.xmlx through a short name like F~1.XML.
  const std::string shortName = testsupport::ShortNameOf(folder / "f.xmlx");
  const std::vector<std::wstring> system = SystemSearch(folder.Path());
  if (shortName.empty()) {
    GTEST_SKIP() << "this volume keeps no 8.3 names, so no search matches f.xmlx";
  }
  EXPECT_NE(std::find(system.begin(), system.end(), L"f.xmlx"), system.end());

  const std::vector<std::string> expected = {
      folder / "a.xml",      folder / "B.XML", folder / "Março_ção.xml",
      folder / "oculta.xml", folder / "x.xml", folder / "Z.xml",
  };
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path()), expected);
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path() + "\\"), expected);
  EXPECT_EQ(app::ListInvoiceFiles(folder.Path() + "/"), expected);
  EXPECT_TRUE(app::ListInvoiceFiles(folder / "nao-existe").empty());
  EXPECT_TRUE(app::ListInvoiceFiles(folder / "a.xml").empty());
}

TEST(WindowsFolderListing, NonAsciiFolderIsListedThroughItsUtf8Name) {
  TempFolder parent;
  const std::string folder = parent / "Notas de Março ção";
  ASSERT_TRUE(std::filesystem::create_directory(Wide(folder)));
  WriteFile(folder + "\\Ação.XML", "x");
  EXPECT_EQ(app::ListInvoiceFiles(folder), std::vector<std::string>{folder + "\\Ação.XML"});
}

}  // namespace
