#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/catalogue.h"

namespace bench {

// A company that issues invoices of the corpus, with everything that stays the same across its
// invoices: identity, address, tax regime, its signing certificate and its numbering.
struct Emitter {
  std::string cnpj;
  std::string xNome;
  std::string xFant;
  std::string ie;
  std::string street;
  std::string number;
  std::string district;
  std::string cep;
  std::string phone;
  std::string software;
  // The base64 body of its X.509 certificate, as long as a real 2048-bit one.
  std::string certificate;
  const StateInfo* state = nullptr;
  // CRT 1 (Simples Nacional) or 3 (normal regime): decides the ICMS and PIS/COFINS groups.
  bool simplesNacional = false;
  // A manufacturer or wholesaler: issues NF-e only, some with IPI.
  bool industry = false;
  // Out of a hundred invoices, how many are NFC-e (model 65).
  int nfcePercent = 0;
  // NFC-e series in use, one per checkout.
  int checkouts = 1;
  // PIS and COFINS rates in hundredths of a percent (normal regime).
  int pisRate = 0;
  int cofinsRate = 0;
  // Simples Nacional items carry PISOutr/COFINSOutr (CST 99) rather than PISNT (CST 07).
  bool pisOutr = false;
  // The number of its first invoice in the corpus.
  std::int64_t firstNumber = 1;
};

// The issuers of a corpus, the same for the same seed; count must be positive.
std::vector<Emitter> MakeEmitters(std::uint64_t seed, int count);

}  // namespace bench
