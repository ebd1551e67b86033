// What the Windows programs carry for the system, read back from the built files as Windows reads
// them: the version resource a file's properties show, and the manifest, both of the project's one
// version, the manifest declaring the UTF-8 code page and long paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "base/wide_path_windows.h"

namespace {

const std::string kVersion = EXTRAIR_VERSION;

// The string value name of the program's version resource, in its first language; empty when the
// resource or the value is missing.
std::string VersionText(const std::vector<char>& resource, const std::wstring& name) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &size) ||
      size < sizeof(Translation)) {
    return {};
  }
  wchar_t block[64];
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].language,
           translations[0].codePage);
  wchar_t* text = nullptr;
  if (!VerQueryValueW(resource.data(), (block + name).c_str(), reinterpret_cast<void**>(&text),
                      &size) ||
      size == 0) {
    return {};
  }
  return base::Utf8FromWide(std::wstring(text, size - 1));
}

std::vector<char> VersionResource(const std::wstring& program) {
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
  std::vector<char> resource(size);
  if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, resource.data())) {
    return {};
  }
  return resource;
}

std::string Manifest(const std::wstring& program) {
  const HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    return {};
  }
  std::string manifest;
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  if (found != nullptr) {
    const HGLOBAL loaded = LoadResource(module, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    if (bytes != nullptr) {
      manifest.assign(bytes, SizeofResource(module, found));
    }
  }
  FreeLibrary(module);
  return manifest;
}

class ProgramResources : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramResources, VersionResourceNamesTheProjectsVersion) {
  const std::wstring program = base::WidePath(GetParam());
  const std::vector<char> resource = VersionResource(program);
  ASSERT_FALSE(resource.empty()) << GetParam();

  EXPECT_EQ(VersionText(resource, L"ProductName"), "Extrair XML");
  EXPECT_EQ(VersionText(resource, L"ProductVersion"), kVersion);
  EXPECT_EQ(VersionText(resource, L"FileVersion"), kVersion);
  EXPECT_EQ(VersionText(resource, L"CompanyName"), "Extrair XML");
  EXPECT_NE(VersionText(resource, L"FileDescription").find("NF-e"), std::string::npos);
  const std::string name = VersionText(resource, L"OriginalFilename");
  EXPECT_EQ(std::string(GetParam()).substr(std::string(GetParam()).size() - name.size()), name);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
  const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                              std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(numbers, kVersion);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

TEST_P(ProgramResources, ManifestCarriesTheVersionUtf8AndLongPaths) {
  const std::string manifest = Manifest(base::WidePath(GetParam()));
  ASSERT_FALSE(manifest.empty()) << GetParam();
  EXPECT_NE(manifest.find("version=\"" + kVersion + ".0\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources,
                         ::testing::Values(EXTRAIR_WINDOW_PROGRAM, EXTRAIR_BATCH_PROGRAM));

}  // namespace
