/*
 * Command-line front end that generates a corpus. Options and operands may be mixed in any order;
 * after the loop exactly two operands must remain, the folder and the count. Bad arguments end
 * with status 3 before anything is written, a failure during generation with 2, and success or
 * help with 0. The summary line goes to stdout and errors to stderr.
 */
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bench/command_line.h"
#include "bench/corpus_generator.h"

namespace {

const char* const kHelp =
    "Uso: gerar-corpus-nfe [--semente N] PASTA QUANTIDADE\n"
    "\n"
    "Grava em PASTA (criada se faltar) QUANTIDADE arquivos de NF-e e NFC-e autorizadas\n"
    "sintéticas, com chaves de acesso válidas, de 5 a 20 KB cada, com o nome\n"
    "<chave>-procNFe.xml, e, como numa pasta real, para algumas delas: eventos de cancelamento\n"
    "(antes da nota, depois dela ou dentro do seu arquivo), cópias com outro nome, cartas de\n"
    "correção, consultas de situação, resumos e CT-e. A mesma semente e a mesma quantidade\n"
    "geram sempre os mesmos arquivos.\n"
    "\n"
    "  --semente N  semente dos dados (padrão 1)\n"
    "  --help       mostra esta ajuda\n";

}  // namespace

int main(int argc, char* argv[]) {
  std::uint64_t seed = 1;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    // The value is consumed here by ++i. A trailing --semente without one falls through to the
    // next branch and is rejected as an unknown option.
    if (std::strcmp(argv[i], "--semente") == 0 && i + 1 < argc) {
      // Seeds follow the count rules, so 2k means 2000 and anything above 10^12 is invalid.
      const auto value = bench::ParseCount(argv[++i]);
      if (!value) {
        std::fprintf(stderr, "Semente inválida: %s\n", argv[i]);
        return 3;
      }
      seed = static_cast<std::uint64_t>(*value);
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "Opção desconhecida: %s\n\n%s", argv[i], kHelp);
      return 3;
    } else {
      // A lone "-" lands here too, as does an empty argument.
      operands.emplace_back(argv[i]);
    }
  }
  if (operands.size() != 2) {
    std::fputs(kHelp, stderr);
    return 3;
  }
  const auto count = bench::ParseCount(operands[1]);
  if (!count) {
    std::fprintf(stderr, "Quantidade inválida: %s\n", operands[1].c_str());
    return 3;
  }

  const auto start = std::chrono::steady_clock::now();
  try {
    const bench::CorpusSummary summary = bench::GenerateCorpus(operands[0], *count, seed);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // The file total includes the extra documents, so it can exceed the invoice count; MB here
    // means 10^6 bytes.
    std::printf("%lld arquivos (%lld notas) em %s: %.1f MB, de %lld a %lld bytes, em %.1f s\n",
                static_cast<long long>(summary.files),
                static_cast<long long>(summary.shape.invoices), operands[0].c_str(),
                static_cast<double>(summary.bytes) / 1e6,
                static_cast<long long>(summary.smallestFile),
                static_cast<long long>(summary.largestFile), elapsed.count());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  return 0;
}
