#include "archive/zip_archive.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/error.h"
#include "invoice_fixture.h"
#include "xml/byte_source.h"
#include "zip_fixture.h"

namespace {

using archive::ZipArchive;
using testsupport::ZipBytes;
using testsupport::ZipFixtureMember;

std::unique_ptr<ZipArchive> FromBytes(const std::string& bytes) {
  xml::ByteBuffer buffer;
  std::copy(bytes.begin(), bytes.end(), buffer.Resize(bytes.size()));
  return ZipArchive::OpenBytes(std::move(buffer));
}

std::vector<std::string> Names(const ZipArchive& opened) {
  std::vector<std::string> names;
  for (const archive::ZipMember& member : opened.Members()) {
    names.push_back(member.name);
  }
  return names;
}

// The member's bytes, or "refused: " and the reason.
std::string Read(const ZipArchive& opened, std::size_t index) {
  xml::ByteBuffer buffer;
  try {
    opened.ReadMember(opened.Members().at(index), buffer);
  } catch (const base::Error& error) {
    return std::string("refused: ") + error.what();
  }
  return std::string(buffer.View());
}

// Names are UTF-8 whichever encoding the archive flags; folders are no members.
TEST(ZipArchive, ListsMembersWithTheirNamesInUtf8) {
  const auto opened = FromBytes(ZipBytes({
      {.name = "notas/", .content = ""},
      {.name = "notas/ação.xml", .content = "<a/>", .utf8Name = true},
      // CP437: 0x87 is "ç", 0xA0 is "á"; the same bytes would be invalid UTF-8.
      {.name = "notas/a\x87\xa0o.xml", .content = "<b/>"},
      {.name = "plain.xml", .content = "<c/>", .deflate = false},
  }));
  EXPECT_EQ(Names(*opened),
            (std::vector<std::string>{"notas/ação.xml", "notas/açáo.xml", "plain.xml"}));
  EXPECT_EQ(Read(*opened, 0), "<a/>");
  EXPECT_EQ(Read(*opened, 1), "<b/>");
  EXPECT_EQ(Read(*opened, 2), "<c/>");
}

// Each refusal names its cause, and the other members of the archive are still read.
TEST(ZipArchive, RefusesHostileOrDamagedMembersOneByOne) {
  const std::string big(2'000'000, ' ');
  std::string damagedStored = ZipBytes({{.name = "x.xml", .content = "<abc/>", .deflate = false}});
  damagedStored[30 + 5 + 1] ^= 1;  // a byte of the stored data, after the local header and name
  struct Case {
    const char* what;
    ZipFixtureMember member;
    std::string reasonPart;
  };
  const std::vector<Case> cases = {
      {"encrypted", {.name = "e.xml", .content = "<a/>", .encrypted = true}, "senha"},
      {"an unknown method", {.name = "m.xml", .content = "<a/>", .method = 19}, "método"},
      {"a declared size past the limit",
       {.name = "d.xml", .content = "<a/>", .declaredSize = 70u * 1024 * 1024},
       "64 MB"},
      {"a ratio only a bomb reaches", {.name = "b.xml", .content = big}, "taxa de compactação"},
      {"more bytes than declared",
       {.name = "l.xml", .content = "<abcdef/>", .declaredSize = 4},
       "tamanho declarado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto opened = FromBytes(ZipBytes({c.member, {.name = "ok.xml", .content = "<ok/>"}}));
    EXPECT_NE(Read(*opened, 0).find("refused: "), std::string::npos);
    EXPECT_NE(Read(*opened, 0).find(c.reasonPart), std::string::npos) << Read(*opened, 0);
    EXPECT_EQ(Read(*opened, 1), "<ok/>");
  }
  const auto damaged = FromBytes(damagedStored);
  EXPECT_NE(Read(*damaged, 0).find("soma de verificação"), std::string::npos) << Read(*damaged, 0);
}

// An archive cut short, or no archive at all, is refused whole when it is opened.
TEST(ZipArchive, RefusesATruncatedArchive) {
  const std::string whole = ZipBytes({{.name = "a.xml", .content = "<a/>"}});
  for (const std::string& bytes : {whole.substr(0, whole.size() / 2), std::string("<a/>")}) {
    try {
      FromBytes(bytes);
      ADD_FAILURE() << "opened " << bytes.size() << " bytes";
    } catch (const base::Error& error) {
      EXPECT_NE(std::string(error.what()).find("não é um arquivo ZIP"), std::string::npos)
          << error.what();
    }
  }
}

// A file on disk is read as bytes are, a ZIP inside it included.
TEST(ZipArchive, OpensAFileAndAnArchiveItHolds) {
  const testsupport::TempFolder folder;
  const std::string inner = ZipBytes({{.name = "dentro.xml", .content = "<d/>"}});
  testsupport::WriteFile(folder / "fora.zip",
                         ZipBytes({{.name = "interno.zip", .content = inner}}));
  const auto outer = ZipArchive::OpenFile(folder / "fora.zip");
  xml::ByteBuffer bytes;
  outer->ReadMember(outer->Members().at(0), bytes);
  const auto nested = ZipArchive::OpenBytes(std::move(bytes));
  EXPECT_EQ(Names(*nested), std::vector<std::string>{"dentro.xml"});
  EXPECT_EQ(Read(*nested, 0), "<d/>");
  EXPECT_THROW(ZipArchive::OpenFile(folder / "nada.zip"), base::Error);
}

}  // namespace
