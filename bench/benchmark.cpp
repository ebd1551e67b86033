/*
 * Times a whole batch run for each corpus size against two floors, parsing alone and sheet writing
 * alone, then the same run on one core, over a ZIP archive and, on request, as a Python script.
 * main reads the options, makes a scratch folder and, for each size, prepares the corpus, packs
 * it, warms the page cache and trims the heap before Measure forks the phases one after another.
 * Each size fills one SizeResult, from which PrintTable later derives the ratios. Progress and
 * errors go to stderr, the tables to stdout. The first size that fails ends the loop, yet the
 * sizes finished before it are still printed.
 */
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/core/local_time.h"
#include "bench/batch_run.h"
#include "bench/child_phase.h"
#include "bench/command_line.h"
#include "bench/corpus_files.h"
#include "bench/corpus_generator.h"
#include "bench/floors.h"
#include "bench/zip_corpus.h"
#include "invoice/report_columns.h"

namespace {

// Goes to stdout for --help and to stderr after bad arguments. The column counts and defaults
// quoted here are plain text, so a change to Options or to a report layout has to be repeated by
// hand.
const char* const kHelp =
    "Uso: extrair-bench [opções]\n"
    "\n"
    "Mede, para cada tamanho de corpus, a execução inteira como o extrair-xml-lote a faz\n"
    "(listagem, notas, totais, gravação do .xlsx) contra dois pisos: A, ler e analisar cada\n"
    "arquivo com pugixml; B, gravar as mesmas linhas x colunas e a folha Arquivos (8 colunas,\n"
    "uma linha por arquivo) com libxlsxwriter em modo constant_memory. O corpus tem, além das\n"
    "notas, eventos de cancelamento, cópias e outros documentos, como uma pasta real. Cada fase\n"
    "roda num processo filho próprio, que dá o seu pico de memória.\n"
    "Mede também a mesma execução com --subpastas sobre os mesmos arquivos num único .zip, e\n"
    "a execução presa a um único núcleo, lado a lado com a de dois núcleos.\n"
    "\n"
    "  --tamanhos LISTA   tamanhos separados por vírgula (padrão 1000,10000,100000; aceita 10k, "
    "1m)\n"
    "  --milhao           acrescenta 1.000.000 notas\n"
    "  --corpus PASTA     guarda os corpus em PASTA/notas-N e reaproveita os que já existem\n"
    "                     (sem ela, são gerados numa pasta temporária e apagados no fim)\n"
    "  --semente N        semente do corpus gerado (padrão 1)\n"
    "  --sintetico        mede o modelo sintético (23 colunas) em vez do analítico (29)\n"
    "  --completo         mede o modelo completo (49 colunas) em vez do analítico (29)\n"
    "  --repeticoes N     repete cada fase N vezes e fica com o menor tempo (padrão 1)\n"
    "  --par-python       mede também o mesmo trabalho feito em Python (ElementTree e openpyxl,\n"
    "                     bench/par_python.py), no modelo analítico\n"
    "  --help             mostra esta ajuda\n";

struct Options {
  // --tamanhos replaces this list, while --milhao adds to whichever list is in force.
  std::vector<std::int64_t> sizes{1'000, 10'000, 100'000};
  bool million = false;
  // Empty means that each corpus is generated under the scratch folder and deleted once its size
  // is measured.
  std::string corpusRoot;
  // Decides both the generated files and the shape that the runs are checked against, so the two
  // have to come from the same value.
  std::uint64_t seed = 1;
  // When several layout flags are given, the last one wins.
  int layoutIndex = invoice::kAnalyticLayout;
  int repetitions = 1;
  bool pythonPeer = false;
};

// Serves only the progress line on stderr; an index without a case of its own reads as the
// analytic layout.
const char* LayoutName(int layoutIndex) {
  switch (layoutIndex) {
    case invoice::kSyntheticLayout:
      return "sintético";
    case invoice::kCompleteLayout:
      return "completo";
    default:
      return "analítico";
  }
}

// Exit statuses.
enum ExitStatus : int { kMeasured = 0, kPhaseFailed = 1, kCannotPrepare = 2, kBadArguments = 3 };

// Returns nothing for an unknown flag or a refused value. A flag that needs a value but stands
// last fails its hasValue test, falls through to the final else and is refused like an unknown
// one.
std::optional<Options> ParseOptions(int argc, char* argv[]) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--milhao") {
      options.million = true;
    } else if (flag == "--sintetico") {
      options.layoutIndex = invoice::kSyntheticLayout;
    } else if (flag == "--par-python") {
      options.pythonPeer = true;
    } else if (flag == "--completo") {
      options.layoutIndex = invoice::kCompleteLayout;
    } else if (flag == "--tamanhos" && hasValue) {
      auto sizes = bench::ParseCountList(argv[++i]);
      // One zero refuses the whole list, as in 1000,0: PrintTable divides by the number of
      // invoices.
      if (!sizes || std::count(sizes->begin(), sizes->end(), 0) > 0) {
        return std::nullopt;
      }
      options.sizes = *sizes;
    } else if (flag == "--corpus" && hasValue) {
      options.corpusRoot = argv[++i];
    } else if (flag == "--semente" && hasValue) {
      const auto seed = bench::ParseCount(argv[++i]);
      if (!seed) {
        return std::nullopt;
      }
      options.seed = static_cast<std::uint64_t>(*seed);
    } else if (flag == "--repeticoes" && hasValue) {
      const auto repetitions = bench::ParseCount(argv[++i]);
      // At least one repetition is needed, or Measure would return without having run a phase. The
      // upper bound also keeps the cast to int in range.
      if (!repetitions || *repetitions < 1 || *repetitions > 100) {
        return std::nullopt;
      }
      options.repetitions = static_cast<int>(*repetitions);
    } else {
      return std::nullopt;
    }
  }
  // Done after the loop so that the order of the flags does not matter: --milhao --tamanhos 10k
  // gives 10000 and then 1000000.
  if (options.million) {
    options.sizes.push_back(1'000'000);
  }
  return options;
}

// One size's measurements: the best time of each phase, the highest peak.
struct SizeResult {
  // Set by main before Measure, which derives the expected shape from it.
  std::int64_t invoices = 0;
  bench::PhaseResult run;
  bench::PhaseResult floorA;
  bench::PhaseResult floorB;
  // The run over the same invoices in one ZIP archive.
  bench::PhaseResult zipRun;
  // The run pinned to one core, where it parses every file on its own thread.
  bench::PhaseResult oneCoreRun;
  // The same job in Python, when measured.
  std::optional<bench::PhaseResult> pythonPeer;
};

// Merges one more repetition into best. Time, message and starting memory come from the fastest
// repetition, the peak from the hungriest: 10 s with 5000 KiB followed by 8 s with 4000 KiB leaves
// 8 s with 5000 KiB. The flag first is needed because an untouched best holds 0 seconds, which no
// real time would beat.
void KeepBest(bench::PhaseResult& best, const bench::PhaseResult& latest, bool first) {
  if (first || latest.outcome.seconds < best.outcome.seconds) {
    // Taken before the assignment below overwrites the older peak.
    const long peak = std::max(best.peakRssKib, latest.peakRssKib);
    best = latest;
    best.peakRssKib = peak;
  } else {
    best.peakRssKib = std::max(best.peakRssKib, latest.peakRssKib);
  }
}

double Mib(long kib) {
  return static_cast<double>(kib) / 1024.0;
}

// The corpus of one size: reused when the folder already holds exactly as many files as it
// gives, generated when it holds none; anything else is refused rather than measured.
bool PrepareCorpus(const std::string& folder, std::int64_t size, std::uint64_t seed) {
  const std::size_t existing = bench::ListXmlFiles(folder).size();
  // The comparison is by files and not by size, because the corpus also holds cancellation events,
  // copies and other documents beside the invoices.
  const std::int64_t files = bench::ShapeOf(seed, size).files;
  if (existing == static_cast<std::size_t>(files)) {
    std::fprintf(stderr, "corpus %s reaproveitado\n", folder.c_str());
    return true;
  }
  if (existing != 0) {
    std::fprintf(stderr, "A pasta %s tem %zu arquivos .xml; esperados %lld. Use outra pasta.\n",
                 folder.c_str(), existing, static_cast<long long>(files));
    return false;
  }
  // The steady clock does not jump when the system time is adjusted.
  const auto start = std::chrono::steady_clock::now();
  const bench::CorpusSummary summary = bench::GenerateCorpus(folder, size, seed);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "corpus %s gerado: %.1f MB em %.1f s\n", folder.c_str(),
               static_cast<double>(summary.bytes) / 1e6, elapsed.count());
  return true;
}

// The Python script over folder, writing report; it fails unless the script exits with 0.
bench::PhaseOutcome RunPythonPeer(const std::string& folder, const std::string& report) {
  // EXTRAIR_PYTHON_PEER has to be defined by the build as a string literal, since it is joined to
  // its neighbours at compile time.
  const std::string command =
      "/usr/bin/python3 '" EXTRAIR_PYTHON_PEER "' '" + folder + "' '" + report + "'";
  const auto start = std::chrono::steady_clock::now();
  // The time taken around this call includes starting the shell and the Python interpreter.
  const int status = std::system(command.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {status == 0, seconds,
          status == 0 ? "" : "python3 terminou com " + std::to_string(status)};
}

// Runs every phase once per repetition, each in its own child, and merges the outcomes into
// result. The phases run one at a time, so they do not compete for the processor. Returns false
// after the first repetition whose merged results show a failed phase; the caller then discards
// result.
bool Measure(const Options& options, const std::string& folder, const std::string& zipFolder,
             const std::string& scratch, SizeResult& result) {
  // Gives floor B the same number of columns as the report that the run writes.
  const int columns = static_cast<int>(invoice::ReportColumns(options.layoutIndex).size());
  const std::string report = scratch + "/relatorio.xlsx";
  const std::string floorSheet = scratch + "/piso-b.xlsx";
  const bench::CorpusShape shape = bench::ShapeOf(options.seed, result.invoices);
  std::error_code ignored;
  for (int repetition = 0; repetition < options.repetitions; ++repetition) {
    const bool first = repetition == 0;
    // RunInChild leaves this to its caller: text still buffered at the fork would be copied into
    // every child.
    std::fflush(nullptr);
    KeepBest(result.run, bench::RunInChild([&] {
               return bench::RunLikeBatchCommand(folder, report, options.layoutIndex, shape);
             }),
             first);
    // The runs share one report path, so the file is removed between them and each starts without
    // an earlier report. A failed removal is ignored.
    std::filesystem::remove(report, ignored);
    // The pinning is made inside the child and ends with it, so the phases that follow keep their
    // cores.
    KeepBest(result.oneCoreRun, bench::RunInChild([&] {
               return bench::RunLikeBatchCommand(folder, report, options.layoutIndex, shape, false,
                                                 true);
             }),
             first);
    std::filesystem::remove(report, ignored);
    // zipFolder holds nothing but the archive. The expected shape stays the same because the same
    // files are packed in it, and the run is told to include subfolders.
    KeepBest(result.zipRun, bench::RunInChild([&] {
               return bench::RunLikeBatchCommand(zipFolder, report, options.layoutIndex, shape,
                                                 true);
             }),
             first);
    std::filesystem::remove(report, ignored);
    KeepBest(result.floorA,
             bench::RunInChild([&] { return bench::ParseEveryFile(folder, shape.files); }), first);
    KeepBest(result.floorB, bench::RunInChild([&] {
               return bench::WriteTypicalSheet(shape.rows, columns, shape.files, floorSheet,
                                               scratch);
             }),
             first);
    std::filesystem::remove(floorSheet, ignored);
    if (options.pythonPeer) {
      // Created only when the script is measured, so that PrintTable can tell a missing
      // measurement from one of zero.
      if (!result.pythonPeer) {
        result.pythonPeer.emplace();
      }
      KeepBest(*result.pythonPeer, bench::RunInChild([&] { return RunPythonPeer(folder, report); }),
               first);
      std::filesystem::remove(report, ignored);
      if (!result.pythonPeer->outcome.ok) {
        std::fprintf(stderr, "O par em Python falhou com %lld notas.\n",
                     static_cast<long long>(result.invoices));
        return false;
      }
    }
    // Looked at only after all the phases of the repetition have run; the first failed one in this
    // order is the one reported.
    for (const auto* phase :
         {&result.run, &result.oneCoreRun, &result.zipRun, &result.floorA, &result.floorB}) {
      if (!phase->outcome.ok) {
        std::fprintf(stderr, "Fase falhou com %lld notas: %s\n",
                     static_cast<long long>(result.invoices), phase->outcome.message.c_str());
        return false;
      }
    }
  }
  return true;
}

// Prints one table per question, with one row per size in the order measured. Needs at least one
// result, because the Python table is decided by looking at the front one. With 10,000 invoices, a
// run of 2 s and floors of 0.5 s each, the first table shows 5000 invoices per second and a ratio
// of 2.00.
void PrintTable(const std::vector<SizeResult>& results) {
  // Widths count bytes: each accented letter of a heading takes one column more.
  std::printf("\n%9s %13s %9s %9s %9s %11s %12s %8s %14s\n", "notas", "execução s", "notas/s",
              "piso A s", "piso B s", "exec/(A+B)", "pico RSS MB", "KB/nota", "KB/nota marg.");
  const SizeResult* previous = nullptr;
  for (const SizeResult& r : results) {
    const double n = static_cast<double>(r.invoices);
    const double run = r.run.outcome.seconds;
    const double floors = r.floorA.outcome.seconds + r.floorB.outcome.seconds;
    // The child starts with memory inherited from the parent, so that part is taken off: a peak of
    // 60,000 KiB from a start of 10,000 KiB over 10,000 invoices gives 5.00 KiB each.
    const double growth = static_cast<double>(r.run.peakRssKib - r.run.startRssKib) / n;
    std::string marginal = "-";
    // Needs a smaller size in the row above. The first row, a repeated size or a descending list
    // shows a dash, which also avoids dividing by zero. Going from 10,000 invoices at 60,000 KiB
    // to 100,000 at 150,000 KiB gives 90,000 / 90,000 = 1.00.
    if (previous != nullptr && r.invoices > previous->invoices) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f",
                    static_cast<double>(r.run.peakRssKib - previous->run.peakRssKib) /
                        static_cast<double>(r.invoices - previous->invoices));
      marginal = text;
    }
    std::printf("%9lld %11.3f %9.0f %9.3f %9.3f %11.2f %12.1f %8.2f %14s\n",
                static_cast<long long>(r.invoices), run, n / run, r.floorA.outcome.seconds,
                r.floorB.outcome.seconds, run / floors, Mib(r.run.peakRssKib), growth,
                marginal.c_str());
    previous = &r;
  }

  std::printf("\n%9s %17s %13s %13s %14s %14s %14s\n", "notas", "execução µs/n", "piso A µs/n",
              "piso B µs/n", "RSS início MB", "pico piso A MB", "pico piso B MB");
  for (const SizeResult& r : results) {
    const double n = static_cast<double>(r.invoices);
    // Seconds become microseconds per invoice: 2 s over 10,000 invoices prints 200.0.
    std::printf("%9lld %14.1f %12.1f %12.1f %13.1f %14.1f %14.1f\n",
                static_cast<long long>(r.invoices), r.run.outcome.seconds * 1e6 / n,
                r.floorA.outcome.seconds * 1e6 / n, r.floorB.outcome.seconds * 1e6 / n,
                Mib(r.run.startRssKib), Mib(r.floorA.peakRssKib), Mib(r.floorB.peakRssKib));
  }
  std::printf("\n%9s %13s %15s %13s %15s %14s %14s\n", "notas", "2 núcleos s", "2 núcl./(A+B)",
              "1 núcleo s", "1 núcleo/(A+B)", "pico 2 núcl. MB", "pico 1 núcl. MB");
  for (const SizeResult& r : results) {
    // Both ratios below divide by this same sum, so they differ only through the time of the run.
    const double floors = r.floorA.outcome.seconds + r.floorB.outcome.seconds;
    std::printf(
        "%9lld %11.3f %14.2f %12.3f %15.2f %14.1f %14.1f\n", static_cast<long long>(r.invoices),
        r.run.outcome.seconds, r.run.outcome.seconds / floors, r.oneCoreRun.outcome.seconds,
        r.oneCoreRun.outcome.seconds / floors, Mib(r.run.peakRssKib), Mib(r.oneCoreRun.peakRssKib));
  }
  std::printf("\n%9s %11s %11s %12s %16s\n", "notas", "execução s", "com .zip s", "zip/execução",
              "pico RSS .zip MB");
  for (const SizeResult& r : results) {
    std::printf("%9lld %10.3f %11.3f %12.2f %16.1f\n", static_cast<long long>(r.invoices),
                r.run.outcome.seconds, r.zipRun.outcome.seconds,
                r.zipRun.outcome.seconds / r.run.outcome.seconds, Mib(r.zipRun.peakRssKib));
  }
  // One result answers for all: the option applies to every size, and main keeps only sizes that
  // Measure completed.
  if (results.front().pythonPeer) {
    std::printf("\n%9s %11s %15s %16s\n", "notas", "execução s", "par Python s", "Python/execução");
    for (const SizeResult& r : results) {
      std::printf("%9lld %10.3f %15.3f %16.1f\n", static_cast<long long>(r.invoices),
                  r.run.outcome.seconds, r.pythonPeer->outcome.seconds,
                  r.pythonPeer->outcome.seconds / r.run.outcome.seconds);
    }
  }
  std::printf(
      "\nexecução: a execução inteira como no extrair-xml-lote (listagem, notas, totais, "
      "gravação).\n"
      "piso A: ler cada arquivo e analisá-lo com pugixml. piso B: gravar as linhas x colunas e a\n"
      "folha Arquivos com libxlsxwriter em modo constant_memory. KB/nota: (pico RSS - RSS no\n"
      "início da execução) /\n"
      "notas (KB = KiB); marg.: crescimento do pico entre este tamanho e o anterior, por nota a "
      "mais.\n"
      "com .zip: a mesma execução com --subpastas, os mesmos arquivos num único .zip (deflate).\n"
      "1 núcleo: a mesma execução presa a um núcleo (como taskset -c 0), sem leitores paralelos;\n"
      "2 núcleos: a execução como roda nesta máquina, com dois leitores paralelos.\n"
      "par Python: o mesmo trabalho em Python (bench/par_python.py, ElementTree e openpyxl);\n"
      "Python/execução: quantas vezes mais tempo ele leva.\n");
}

}  // namespace

// Returns kMeasured when every size was measured, kPhaseFailed when a phase failed, and
// kCannotPrepare when the scratch folder or a corpus could not be made ready or an exception came
// up.
int main(int argc, char* argv[]) {
  // As the batch command's main does, for the run it measures.
  app::SettleLocalTimeZone();
  // Looked for ahead of the parsing, so help wins even beside arguments that ParseOptions would
  // refuse.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return kMeasured;
    }
  }
  const std::optional<Options> parsed = ParseOptions(argc, argv);
  if (!parsed) {
    std::fputs(kHelp, stderr);
    return kBadArguments;
  }
  const Options& options = *parsed;

  // An empty TMPDIR counts as unset; otherwise the template would point at the root folder.
  const char* tmp = std::getenv("TMPDIR");
  std::string scratchTemplate =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/extrair-bench-XXXXXX";
  // mkdtemp writes the chosen name over the six X characters, which is why it needs the string's
  // own writable buffer.
  if (::mkdtemp(scratchTemplate.data()) == nullptr) {
    std::perror("mkdtemp");
    return kCannotPrepare;
  }
  const std::string scratch = scratchTemplate;
  const bool keepCorpus = !options.corpusRoot.empty();
  const std::string corpusRoot = keepCorpus ? options.corpusRoot : scratch + "/corpus";

  std::fprintf(stderr, "modelo %s (%zu colunas), semente %llu, %d repetição(ões) por fase\n",
               LayoutName(options.layoutIndex), invoice::ReportColumns(options.layoutIndex).size(),
               static_cast<unsigned long long>(options.seed), options.repetitions);

  std::vector<SizeResult> results;
  int status = kMeasured;
  // Passing an error code picks the overloads that do not throw, so a failed cleanup does not
  // change the exit status.
  std::error_code ignored;
  try {
    for (const std::int64_t size : options.sizes) {
      const std::string folder = corpusRoot + "/notas-" + std::to_string(size);
      if (!PrepareCorpus(folder, size, options.seed)) {
        status = kCannotPrepare;
        break;
      }
      const std::vector<std::string> files = bench::ListXmlFiles(folder);
      // The archive lives in the scratch folder even when the corpus itself is kept.
      const std::string zipFolder = scratch + "/zip-" + std::to_string(size);
      std::filesystem::create_directories(zipFolder);
      bench::ZipFiles(files, zipFolder + "/notas.zip");
      // Reading everything once beforehand spares the first phase from paying for cold disk reads
      // that the later ones would not have.
      const std::int64_t warmed =
          bench::WarmPageCache(files) + bench::WarmPageCache({zipFolder + "/notas.zip"});
      std::fprintf(stderr, "%s: %.1f MB lidos para o cache; medindo...\n", folder.c_str(),
                   static_cast<double>(warmed) / 1e6);
      // Preparing the corpus (listing it, packing the archive) leaves the allocator holding freed
      // memory that every measured child would inherit and count in its peak: it goes back first.
      ::malloc_trim(0);
      SizeResult result;
      result.invoices = size;
      const bool measured = Measure(options, folder, zipFolder, scratch, result);
      // Removed before the outcome is looked at, so that the space is freed on failure too.
      std::filesystem::remove_all(zipFolder, ignored);
      if (!measured) {
        status = kPhaseFailed;
        break;
      }
      results.push_back(result);
      if (!keepCorpus) {
        // This overload throws, so a corpus that cannot be deleted ends the loop with
        // kCannotPrepare, although its result has already been stored.
        std::filesystem::remove_all(folder);
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    status = kCannotPrepare;
  }
  // Reached after success, failure and caught exceptions alike; it also takes away a temporary
  // corpus left by a size that failed.
  std::filesystem::remove_all(scratch, ignored);
  if (!results.empty()) {
    PrintTable(results);
  }
  return status;
}
