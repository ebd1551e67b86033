// The loader against Expat, an independent conforming parser with namespace processing, over the
// sample invoices, their re-encodings and thousands of deterministic mutations: any document that
// one accepts and the other refuses fails the test, unless a listed, intended exception explains
// it.
#include <expat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/ascii.h"
#include "base/error.h"
#include "invoice_fixture.h"
#include "mutations.h"
#include "temp_documents.h"
#include "xml/document.h"

namespace {

constexpr int kMutationsPerSample = 80;
constexpr int kMutationsPerReencoding = 10;

struct Verdict {
  bool accepted = false;
  std::string message;
};

class Loader {
 public:
  Verdict Judge(const std::string& bytes) {
    try {
      document_.Load(files_.Write(bytes));
      return {true, ""};
    } catch (const base::Error& error) {
      return {false, error.what()};
    }
  }

 private:
  invoice_test::TempDocuments files_;
  xml::XmlDocument document_;
};

Verdict JudgeWithExpat(const std::string& bytes) {
  XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
  const bool accepted = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != 0;
  Verdict verdict{accepted, ""};
  if (!accepted) {
    verdict.message = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                      std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return verdict;
}

// A pseudo-attribute of a declaration at the very start (after a UTF-8 byte order mark); "" when
// there is none. Only for 8-bit documents, which are the only ones that the exceptions concern.
std::string DeclarationValue(const std::string& bytes, const std::string& name) {
  const std::regex pattern("^(\xEF\xBB\xBF)?<\\?xml\\s[^>]*?" + name + "\\s*=\\s*[\"']([^\"']*)");
  std::smatch match;
  const std::string head = bytes.substr(0, 200);
  return std::regex_search(head, match, pattern) ? match[2].str() : "";
}

// The disagreements that are intended, each with the rule that recognises it.
struct Exception {
  const char* why;
  std::function<bool(const std::string& bytes, const Verdict& loader)> applies;
};

const std::vector<Exception>& Exceptions() {
  static const std::vector<Exception> exceptions = {
      {"a document type declaration: the loader keeps it unprocessed (so it cannot tell a "
       "declared entity) and the invoice reader refuses the file",
       [](const std::string& bytes, const Verdict&) {
         return bytes.find("<!DOCTYPE") != std::string::npos;
       }},
      {"an encoding Expat does not know: windows-1252 and the other names of ISO-8859-1, which "
       "the loader reads",
       [](const std::string& bytes, const Verdict& loader) {
         const std::string encoding = DeclarationValue(bytes, "encoding");
         return loader.accepted &&
                std::ranges::any_of(
                    std::vector<std::string_view>{"windows-1252", "cp1252", "latin1", "latin-1",
                                                  "ISO8859-1", "ISO_8859-1"},
                    [&](std::string_view name) {
                      return base::EqualsIgnoringAsciiCase(encoding, name);
                    });
       }},
      {"a version number that is not 1.x, which XML 1.0 refuses and Expat does not check",
       [](const std::string& bytes, const Verdict& loader) {
         const std::string version = DeclarationValue(bytes, "version");
         return !loader.accepted && !version.empty() &&
                !std::regex_match(version, std::regex("1\\.[0-9]+"));
       }},
  };
  return exceptions;
}

std::vector<std::filesystem::path> SampleFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(EXTRAIR_SAMPLES_DIR, error)) {
    if (entry.path().extension() == ".xml") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The UTF-8 text as UTF-16 little endian with a byte order mark, its declaration naming UTF-16.
std::string AsUtf16(const std::string& utf8) {
  std::string text =
      std::regex_replace(utf8, std::regex("encoding=\"[^\"]*\""), "encoding=\"UTF-16\"",
                         std::regex_constants::format_first_only);
  std::u32string codePoints;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    codePoints.push_back(c);
    i += length;
  }
  std::string bytes = "\xFF\xFE";
  auto unit = [&](char32_t u) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  };
  for (char32_t c : codePoints) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(c);
    }
  }
  return bytes;
}

// The UTF-8 text as ISO-8859-1 with a declaration naming it; "" when a character does not fit.
std::string AsLatin1(const std::string& utf8) {
  if (!utf8.starts_with("<?xml")) {
    return "";
  }
  std::string bytes =
      std::regex_replace(utf8, std::regex("encoding=\"[^\"]*\""), "encoding=\"ISO-8859-1\"",
                         std::regex_constants::format_first_only);
  std::string latin1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      latin1.push_back(bytes[i]);
    } else if (lead == 0xC2 || lead == 0xC3) {
      latin1.push_back(static_cast<char>(((lead & 0x03) << 6) | (bytes[++i] & 0x3F)));
    } else {
      return "";
    }
  }
  return latin1;
}

struct Disagreement {
  std::string document;
  Verdict loader;
  Verdict expat;
};

TEST(XmlDifferential, LoaderAndExpatAgreeOnSamplesAndMutations) {
  const std::vector<std::filesystem::path> samples = SampleFiles();
  if (samples.empty()) {
    GTEST_SKIP() << "no sample invoices in " << EXTRAIR_SAMPLES_DIR;
  }
  Loader loader;
  std::vector<Disagreement> disagreements;
  std::vector<int> excepted(Exceptions().size(), 0);
  int judged = 0;
  int refused = 0;
  auto judge = [&](const std::string& name, const std::string& bytes) {
    ++judged;
    const Verdict ours = loader.Judge(bytes);
    const Verdict expat = JudgeWithExpat(bytes);
    refused += ours.accepted ? 0 : 1;
    if (ours.accepted == expat.accepted) {
      return;
    }
    for (std::size_t i = 0; i < Exceptions().size(); ++i) {
      if (Exceptions()[i].applies(bytes, ours)) {
        ++excepted[i];
        return;
      }
    }
    disagreements.push_back({name, ours, expat});
  };
  std::uint32_t seed = 20240305;
  for (const std::filesystem::path& sample : samples) {
    const std::string original = testsupport::ReadFile(sample);
    const std::string name = sample.filename().string();
    judge(name, original);
    for (const xml_test::Mutation& mutation :
         xml_test::Mutate(original, ++seed, kMutationsPerSample)) {
      judge(name + ", " + mutation.description, mutation.bytes);
    }
    for (const auto& [encoding, bytes] :
         {std::pair{"UTF-16", AsUtf16(original)}, std::pair{"ISO-8859-1", AsLatin1(original)}}) {
      if (bytes.empty()) {
        continue;
      }
      judge(name + " in " + encoding, bytes);
      for (const xml_test::Mutation& mutation :
           xml_test::Mutate(bytes, ++seed, kMutationsPerReencoding)) {
        judge(name + " in " + encoding + ", " + mutation.description, mutation.bytes);
      }
    }
  }
  std::string report;
  for (std::size_t i = 0; i < disagreements.size() && i < 15; ++i) {
    const Disagreement& d = disagreements[i];
    report += "\n" + d.document +
              "\n  loader: " + (d.loader.accepted ? "accepted" : "refused: " + d.loader.message) +
              "\n  Expat: " + (d.expat.accepted ? "accepted" : "refused: " + d.expat.message);
  }
  EXPECT_TRUE(disagreements.empty())
      << disagreements.size() << " of " << judged << " documents judged differently:" << report;
  // A generator that stopped breaking documents would make agreement meaningless.
  EXPECT_GT(refused, judged / 2) << "of " << judged;
  for (std::size_t i = 0; i < excepted.size(); ++i) {
    RecordProperty("excepted_" + std::to_string(i), excepted[i]);
  }
}

}  // namespace
