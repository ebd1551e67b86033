/*
 * Builds the fictitious companies that issue the invoices. Each one gets its own stream, forked
 * from the seed by position, so a larger count leaves the earlier companies as they were. Its
 * fields are drawn from that stream in code order, so adding, removing or moving a draw changes
 * the later fields for the same seed.
 */
#include "bench/emitters.h"

#include "bench/fiscal_codes.h"
#include "bench/random_stream.h"
#include "bench/random_text.h"

namespace bench {
namespace {

// Most issuers sit in the largest states: the first states of the table weigh more.
const StateInfo& PickState(RandomStream& random) {
  const auto states = States();
  const auto roll = static_cast<std::size_t>(random.Between(0, 99));
  if (roll < 35) {
    return states[0];
  }
  // Rolls below 35 took the first state; the others wrap around the rest, so the table needs at
  // least two entries. With 27 states, roll 40 gives 40 % 26 = 14 and picks states[15].
  return states[1 + roll % (states.size() - 1)];
}

Emitter MakeEmitter(RandomStream random) {
  Emitter emitter;
  emitter.industry = random.Percent(20);
  // Short-circuits for an industry, which skips this draw and the next, so the two kinds read the
  // stream differently from here.
  emitter.simplesNacional = !emitter.industry && random.Percent(45);
  emitter.nfcePercent = emitter.industry ? 0 : static_cast<int>(random.Between(70, 100));
  emitter.checkouts = static_cast<int>(random.Between(1, 6));
  const bool realProfit = random.Percent(50);
  // Both rates hang on the same draw so that they stay paired: 1.65% with 7.60%, or 0.65% with
  // 3.00%.
  emitter.pisRate = realProfit ? 165 : 65;
  emitter.cofinsRate = realProfit ? 760 : 300;
  emitter.pisOutr = random.Percent(50);
  emitter.firstNumber = random.Between(1, 900000);
  emitter.state = &PickState(random);

  std::string base;
  AppendRandomDigits(base, random, 8);
  base += "0001";
  emitter.cnpj = CnpjWithCheckDigits(base);

  const std::string_view kind =
      emitter.industry ? Pick(IndustryKinds(), random) : Pick(ShopKinds(), random);
  const std::string_view core = Pick(NameCores(), random);
  emitter.xFant = std::string(kind) + " " + std::string(core);
  emitter.xNome = emitter.xFant + std::string(Pick(NameSuffixes(), random));

  AppendRandomDigits(emitter.ie, random, static_cast<std::size_t>(random.Between(9, 12)));
  emitter.street = Pick(Streets(), random);
  emitter.number = std::to_string(random.Between(1, 4999));
  emitter.district = Pick(Districts(), random);
  emitter.cep = std::string(emitter.state->cepPrefix);
  AppendRandomDigits(emitter.cep, random, 6);
  AppendRandomDigits(emitter.phone, random, 10);
  emitter.software = Pick(SoftwareNames(), random);

  // A DER certificate of 1.4 to 2 KB, which is what the signing certificates of the tax
  // authority's chain weigh; it always starts like one.
  emitter.certificate = "MIIH";
  AppendRandomBase64(emitter.certificate, random,
                     static_cast<std::size_t>(random.Between(1900, 2650)));
  emitter.certificate += "=";
  return emitter;
}

}  // namespace

std::vector<Emitter> MakeEmitters(std::uint64_t seed, int count) {
  const RandomStream random(seed);
  std::vector<Emitter> emitters;
  emitters.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    emitters.push_back(MakeEmitter(random.Fork(static_cast<std::uint64_t>(i))));
  }
  return emitters;
}

}  // namespace bench
