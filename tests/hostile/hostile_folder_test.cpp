// A folder holding one hostile entry named x.xml between two good invoices: the run must report
// the entry with a clear message (or read it, where it is a valid invoice after all), go on,
// give both good invoices their rows, keep every file as it was, and never block or crash.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/extraction_run.h"
#include "hostile_support.h"
#include "invoice_fixture.h"
#include "scripted_view.h"
#include "sheet/server/memory_server.h"
#include "xlsx_cells.h"

namespace {

using testsupport::AuthorisedInvoiceXml;
using testsupport::InvoiceFixture;
using testsupport::TempFolder;
using testsupport::WriteFile;

constexpr auto kDeadline = std::chrono::seconds(20);
const std::string kSecret = "SEGREDO-DO-ESCRITORIO-7731";

std::string Repeat(const std::string& text, std::size_t times) {
  std::string repeated;
  repeated.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

// An invoice whose issuer name is written into the XML exactly as given (markup included).
std::string InvoiceNamed(const std::string& number, const std::string& xNomeMarkup) {
  InvoiceFixture invoice;
  invoice.nNF = number;
  invoice.xNome = xNomeMarkup;
  return AuthorisedInvoiceXml(invoice);
}

std::string WithoutDeclaration(const std::string& xml) {
  return xml.substr(xml.find("?>") + 2);
}

std::string Utf16Le(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Bytes of no format, the same on every run: a picture's header, then a fixed pseudo-random tail.
std::string BinaryJunk() {
  std::string junk = "\x89PNG\r\n\x1a\n";
  unsigned state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    junk += static_cast<char>(state >> 16);
  }
  return junk;
}

struct HostileEntry {
  std::string name;
  // Makes the entry folder/x.xml (the folder also holds the secret file "segredo.txt").
  std::function<void(const TempFolder& folder)> make;
  // What the error message must contain; "" when the entry is a readable invoice (number "2").
  std::string expected;
  // The issuer's name that a readable invoice shows.
  std::string readName = "";
  bool withoutFileAccessOverride = false;
};

void PrintTo(const HostileEntry& entry, std::ostream* out) {
  *out << entry.name;
}

void WriteEntry(const TempFolder& folder, const std::string& bytes) {
  WriteFile(folder / "x.xml", bytes);
}

const std::string kInvalidCharacter = "caractere inválido para XML";
const std::string kDoctype = "declaração de tipo de documento (DOCTYPE)";
const std::string kTooLong = "O texto é maior do que uma célula comporta (32767 caracteres).";

const std::vector<HostileEntry> kEntries = {
    {"EmptyFile", [](const TempFolder& f) { WriteEntry(f, ""); },
     "O documento não tem elemento raiz.\r\nLine: 1\r\n"},
    {"BinaryJunk", [](const TempFolder& f) { WriteEntry(f, BinaryJunk()); }, kInvalidCharacter},
    {"CutInTheMiddleOfAnElement",
     [](const TempFolder& f) {
       const std::string xml = InvoiceNamed("2", "Empresa Cortada");
       WriteEntry(f, xml.substr(0, xml.find("Cortada")));
     },
     "um elemento não foi fechado"},
    {"NulBytes",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", std::string("A\0B", 3))); },
     kInvalidCharacter},
    {"Utf16WithoutByteOrderMark",
     [](const TempFolder& f) {
       // Declared as what it is: a declaration naming another encoding is a fatal error.
       std::string xml = InvoiceNamed("2", "Empresa UTF-16");
       xml.replace(xml.find("UTF-8"), 5, "UTF-16");
       WriteEntry(f, Utf16Le(xml));
     },
     "", "Empresa UTF-16"},
    {"Utf16WithoutByteOrderMarkAfterALineBreak",
     [](const TempFolder& f) {
       WriteEntry(f, Utf16Le("\n" + WithoutDeclaration(InvoiceNamed("2", "x"))));
     },
     kInvalidCharacter},
    {"InvalidUtf8InAValue",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", "Empresa \xC3\x28 \xFF")); },
     kInvalidCharacter},
    {"RawControlCharacterInAValue",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", "Empresa \x01")); },
     kInvalidCharacter},
    {"ControlCharacterReferenceInAValue",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", "Empresa &#1;")); },
     "referência a um caractere que o XML não permite.\r\nLine: 1\r\n"},
    {"NulReferenceInAValue",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", "Empresa &#x0;")); },
     "referência a um caractere que o XML não permite"},
    {"ExternalEntityNamingALocalFile",
     [](const TempFolder& f) {
       WriteEntry(f,
                  "<?xml version=\"1.0\"?>\n<!DOCTYPE nfeProc [<!ENTITY segredo SYSTEM \"file://" +
                      (f / "segredo.txt") + "\">]>\n" +
                      WithoutDeclaration(InvoiceNamed("2", "&segredo;")));
     },
     kDoctype},
    {"InternalEntityBomb",
     [](const TempFolder& f) {
       std::string doctype = "<!DOCTYPE nfeProc [<!ENTITY e0 \"riso\">";
       for (int level = 1; level <= 12; ++level) {
         doctype += "<!ENTITY e" + std::to_string(level) + " \"" +
                    Repeat("&e" + std::to_string(level - 1) + ";", 10) + "\">";
       }
       doctype += "]>";
       WriteEntry(f, doctype + WithoutDeclaration(InvoiceNamed("2", "&e12;")));
     },
     kDoctype},
    {"HundredThousandLevelsOfNesting",
     [](const TempFolder& f) {
       WriteEntry(f, InvoiceNamed("2", Repeat("<a>", 100000) + Repeat("</a>", 100000)));
     },
     "Element \"xNome\" does not contain a single text node"},
    {"ElementNameOfOneMegabyte",
     [](const TempFolder& f) {
       const std::string name(1 << 20, 'n');
       std::string xml = InvoiceNamed("2", "Empresa Nome Grande");
       xml.insert(xml.find("<ide>") + 5, "<" + name + ">1</" + name + ">");
       WriteEntry(f, xml);
     },
     "", "Empresa Nome Grande"},
    {"ValueOfOneMegabyte",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", std::string(1 << 20, 'v'))); },
     kTooLong},
    {"ValueJustOverACellsLimit",
     [](const TempFolder& f) { WriteEntry(f, InvoiceNamed("2", std::string(32768, 'v'))); },
     kTooLong},
    {"Directory", [](const TempFolder& f) { std::filesystem::create_directory(f / "x.xml"); },
     "O caminho indicado é uma pasta, não um arquivo."},
    {"SymbolicLinkLoop",
     [](const TempFolder& f) { std::filesystem::create_symlink("x.xml", f / "x.xml"); },
     "os links formam um laço"},
    {"DanglingSymbolicLink",
     [](const TempFolder& f) { std::filesystem::create_symlink("nao-existe", f / "x.xml"); },
     "O arquivo não existe."},
    {"NamedPipe", [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f / "x.xml").c_str(), 0644), 0); },
     "O caminho indicado não é um arquivo comum."},
    {"NoReadPermission",
     [](const TempFolder& f) {
       WriteEntry(f, InvoiceNamed("2", "Empresa Sigilosa"));
       ::chmod((f / "x.xml").c_str(), 0);
     },
     "Sem permissão para ler o arquivo.", "", true},
};

class HostileFolder : public testing::TestWithParam<HostileEntry> {};

TEST_P(HostileFolder, ReportsTheEntryGoesOnAndChangesNothing) {
  const HostileEntry& entry = GetParam();
  TempFolder folder;
  TempFolder out;
  WriteFile(folder / "a.xml", InvoiceNamed("1", "Primeira Empresa"));
  WriteFile(folder / "z.xml", InvoiceNamed("3", "Terceira Empresa"));
  WriteFile(folder / "segredo.txt", kSecret);
  entry.make(folder);
  const auto before = hostile::Snapshot(folder.Path());
  const long memoryBefore = hostile::PeakResidentKilobytes();

  ScriptedView view;
  app::ExtractionRun run{view, sheet::MemoryServerFactory({','})};
  view.folder = folder.Path();
  view.report = out / "r.xlsx";
  bool permissionsBind = true;
  app::RunOutcome outcome;
  const bool inTime = hostile::FinishesWithin(
      kDeadline,
      [&] {
        if (entry.withoutFileAccessOverride) {
          permissionsBind = hostile::DropFileAccessOverrideForThisThread() &&
                            !hostile::CanOpenForReading(folder / "x.xml");
        }
        outcome = run.btnExtrairClick();
      },
      // A reader blocked on a pipe is released once a writer comes and goes.
      [&] { ::close(::open((folder / "x.xml").c_str(), O_WRONLY | O_NONBLOCK)); });
  ASSERT_TRUE(inTime) << "the run blocked on " << entry.name;
  if (!permissionsBind) {
    GTEST_SKIP() << "this thread cannot give up root's file access override";
  }

  const bool readable = entry.expected.empty();
  std::vector<std::string> expectedMessages;
  if (!readable) {
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages[0].rfind("Ocorreu um erro: ", 0), 0u) << view.messages[0];
    EXPECT_NE(view.messages[0].find(entry.expected), std::string::npos) << view.messages[0];
    expectedMessages.push_back(view.messages[0]);
  }
  expectedMessages.push_back(
      (readable ? "Alerta|64|Dados exportados para Excel com sucesso!"
                : "summary|Dados exportados para Excel: 2 notas exportadas, 1 arquivo recusado.") +
      std::string("\nPlanilha salva em ") + out / "r.xlsx");
  expectedMessages.push_back("Confirme|36|Você deseja abrir o Arquivo Excel agora?");
  EXPECT_EQ(view.messages, expectedMessages);
  EXPECT_EQ(outcome.rowsWritten, readable ? 3 : 2);
  EXPECT_TRUE(outcome.saved);

  const auto sheet = testsupport::ReadXlsx(out / "r.xlsx");
  const std::vector<std::string> numbers =
      readable ? std::vector<std::string>{"1", "2", "3"} : std::vector<std::string>{"1", "3"};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(sheet.Text(static_cast<int>(i) + 2, 1), numbers[i]);
  }
  if (readable) {
    EXPECT_EQ(sheet.Text(3, 2), entry.readName);
  }
  const int belowTheRows = static_cast<int>(numbers.size()) + 2;
  for (int column = 1; column <= 8; ++column) {
    EXPECT_FALSE(sheet.Has(belowTheRows, column)) << "a partial row is left at column " << column;
  }
  for (const auto& [cell, value] : sheet.cells) {
    EXPECT_EQ(value.text.find(kSecret), std::string::npos);
  }
  EXPECT_EQ(hostile::Snapshot(folder.Path()), before);
  // Nothing expands: reading any of these entries costs far less than its expansion would.
  EXPECT_LT(hostile::PeakResidentKilobytes() - memoryBefore, 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Entries, HostileFolder, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<HostileEntry>& param) {
                           return param.param.name;
                         });

}  // namespace
