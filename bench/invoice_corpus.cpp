/*
 * Builds synthetic Brazilian electronic invoices (NF-e model 55 and NFC-e model 65) as
 * signed-looking XML with an authorisation protocol, reproducible from a seed and an index.
 * MakePlan draws the invoice-wide choices, a DocumentWriter turns that plan into text, and
 * InvoiceCorpus::Write repeats the writing with an adjusted plan until the size fits, then records
 * the facts of the accepted text. Within a document the order matters: the items fill shared money
 * sums that the totals, billing, payment and notes read, and the signature fills the digest that
 * the protocol repeats. Amounts are whole cents and rates hundredths of a percent.
 */
#include "bench/invoice_corpus.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "base/ascii.h"
#include "bench/fiscal_codes.h"
#include "bench/random_stream.h"
#include "bench/random_text.h"
#include "bench/xml_text.h"

namespace bench {
namespace {

// Divides the indices among the issuers: the remainder chooses the issuer and the quotient
// advances its invoice number. A different count therefore changes the documents of a given seed.
constexpr int kEmitterCount = 40;
constexpr std::int64_t kDaysInPeriod = 366;  // the year 2024
// Shops open at 07:00 and, with the 15 hours below, invoices are issued until just before 22:00.
constexpr std::int64_t kOpeningSecond = 7 * 3600;
constexpr std::int64_t kBusinessSeconds = 15 * 3600;
constexpr std::int64_t kSecondsPerDay = 24 * 3600;

// Streams forked from an invoice's own stream, one per part, so that rewriting a document with
// fewer items or a longer note reproduces every other part byte for byte.
enum Part : std::uint64_t {
  kPartDest = 1,
  kPartBilling,
  kPartPayment,
  kPartTransport,
  kPartNotes,
  kPartQrCode,
  kPartSignature,
  // Item n forks stream 1000 + n, so the numbers of the other parts have to stay below 1001 or two
  // parts would draw the same values.
  kPartItems = 1000,
};

// One value per ICMS element written by Icms. Some elements cover several codes: k40 writes CST 40
// or 41, and kSN102 writes CSOSN 102, 103, 300 or 400.
enum class IcmsGroup { k00, k20, k40, k60, k70, k90, kSN102 };

// Money sums of the items, in cents, under the names of ICMSTot.
struct Totals {
  // Each sum grows by exactly the rounded amounts printed in the items, so the totals agree with
  // them to the cent. Nothing is added to vICMSUFRemet, vII or vIPIDevol, which are printed as
  // zero.
  std::int64_t vBC = 0, vICMS = 0, vICMSDeson = 0, vFCPUFDest = 0, vICMSUFDest = 0,
               vICMSUFRemet = 0, vFCP = 0, vBCST = 0, vST = 0, vFCPST = 0, vFCPSTRet = 0, vProd = 0,
               vFrete = 0, vSeg = 0, vDesc = 0, vII = 0, vIPI = 0, vIPIDevol = 0, vPIS = 0,
               vCOFINS = 0, vOutro = 0, vTotTrib = 0;

  // ICMS, PIS and COFINS are contained in the prices and so are not added; substitution tax and
  // IPI come on top. For example, goods of 10000, a discount of 500, freight of 300 and IPI of
  // 1000 give 10800 cents.
  std::int64_t vNF() const {
    return vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI +
           vIPIDevol;
  }
};

// amount × rate, rate in hundredths of a percent, rounded half up to the cent.
std::int64_t Share(std::int64_t amount, std::int64_t rate) {
  // Adding half the divisor rounds correctly for non-negative products only. 1999 cents at 18% is
  // (1999 * 1800 + 5000) / 10000 = 360 cents.
  return (amount * rate + 5000) / 10000;
}

// Local time in Brasília of a second counted from 2024-01-01T00:00.
struct LocalTime {
  int year;
  unsigned month;
  unsigned day;
  std::int64_t secondOfDay;
};

// Needs a non-negative count, because division and remainder truncate towards zero. 5209200
// seconds are 60 days and 25200 seconds, which is 07:00 on 1 March 2024, a leap year. Counts
// beyond 366 days run on into 2025, as late instalments do.
LocalTime ToLocalTime(std::int64_t seconds) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{2024} / 1 / 1} + days{seconds / kSecondsPerDay}};
  return {static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()), seconds % kSecondsPerDay};
}

void AppendDate(std::string& out, const LocalTime& time) {
  AppendPadded(out, time.year, 4);
  out.push_back('-');
  AppendPadded(out, time.month, 2);
  out.push_back('-');
  AppendPadded(out, time.day, 2);
}

// The offset is a fixed text: seconds are already counted in that local time, so nothing is
// converted, whatever the issuer's state.
void AppendDateTime(std::string& out, std::int64_t seconds) {
  const LocalTime time = ToLocalTime(seconds);
  AppendDate(out, time);
  out.push_back('T');
  AppendPadded(out, time.secondOfDay / 3600, 2);
  out.push_back(':');
  AppendPadded(out, time.secondOfDay / 60 % 60, 2);
  out.push_back(':');
  AppendPadded(out, time.secondOfDay % 60, 2);
  out.append("-03:00");
}

// Replaces code with the EAN-13 of a product of the catalogue, check digit included.
void AssignGtin(std::string& code, std::size_t product) {
  // Prefix and padded number make the twelve digits that the check digit is computed from.
  code.assign("789");
  AppendPadded(code, static_cast<std::int64_t>(10417 + product * 7919), 9);
  int sum = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    // Weights alternate 1 and 3 from the left. Product 0 has 789000010417, whose sum is 17 + 3 *
    // 20 = 77.
    sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
  }
  // The outer remainder turns a result of 10 into 0 when the sum is a multiple of ten. A sum of 77
  // gives check digit 3.
  code.push_back(static_cast<char>('0' + (10 - sum % 10) % 10));
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), base::AsciiLower);
  return lower;
}

}  // namespace

// Every choice about one invoice that is not made item by item.
struct InvoicePlan {
  // The seed here is a placeholder that MakePlan replaces. MakePlan draws from this stream
  // directly, while the writer only forks it.
  RandomStream random{0};
  // Points into the corpus's own list of emitters, so a plan must not outlive its corpus.
  const Emitter* emitter = nullptr;
  // True for a consumer receipt (model 65), false for an ordinary invoice (model 55). Most other
  // choices depend on it, so it is drawn first.
  bool nfce = false;
  int serie = 1;
  std::int64_t nNF = 0;
  // 1 is normal issue and 9 is offline contingency, which only receipts get here.
  int tpEmis = 1;
  std::string cNF;
  std::int64_t issuedAt = 0;
  std::int64_t authorisedAt = 0;
  bool hasDest = false;
  const StateInfo* destState = nullptr;
  bool finalConsumer = true;
  bool destContributor = false;
  bool interstate = false;
  // A sale to a final consumer of another state who is not an ICMS contributor; each item then
  // carries the ICMSUFDest group.
  bool difal = false;
  bool destStateTotals = false;
  bool freight = false;
  bool insurance = false;
  bool otherCosts = false;
  bool boleto = false;
  int itemCount = 1;
  // Starts at zero and is raised by InvoiceCorpus::Write only to lengthen a document that is too
  // short.
  int noteSentences = 0;
  std::string key;
  std::string nProt;
};

namespace {

// Writes the document of one plan into a text, summing the items into ICMSTot as it goes.
class DocumentWriter {
 public:
  // Keeps references to the plan and its emitter, so both must outlive the writer. Nothing resets
  // the sums, so each attempt at a document needs a new writer.
  DocumentWriter(std::string& text, const InvoicePlan& plan)
      : xml_(text), plan_(plan), emitter_(*plan.emitter) {}

  void Write();

  // Complete only once all items have been written; before that it is a partial sum.
  std::int64_t VNF() const { return sums_.vNF(); }
  // Empty until the signature has been written.
  const std::string& Digest() const { return digest_; }

 private:
  void Ide();
  void Emit();
  void Dest();
  void Item(int number);
  IcmsGroup ChooseIcms(RandomStream& random, const ProductInfo& product) const;
  void Icms(IcmsGroup group, RandomStream& random, std::int64_t base, int rate, int fcpRate);
  void Ipi(RandomStream& random, std::int64_t vProd);
  void PisCofins(RandomStream& random, const ProductInfo& product, std::int64_t base);
  void IcmsUfDest(std::int64_t base);
  void Total();
  void Transport();
  void Billing();
  void Payment();
  void Notes();
  void TechnicalContact();
  void Supplement();
  void Signature();
  void Protocol();
  // With two decimals a rate in hundredths of a percent prints as a percentage: 1800 becomes
  // 18.00.
  void Percentage(std::string_view name, std::int64_t rate) { xml_.Decimal(name, rate, 2); }
  void DateTime(std::string_view name, std::int64_t seconds);

  XmlText xml_;
  const InvoicePlan& plan_;
  const Emitter& emitter_;
  Totals sums_;
  // Shared buffer for composed values. DateTime and several other methods overwrite it, so its
  // content must be written out before one of them is called.
  std::string scratch_;
  std::string gtin_;
  std::string digest_;
};

void DocumentWriter::Write() {
  xml_.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  xml_.Open("nfeProc", " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"");
  xml_.Open("NFe", " xmlns=\"http://www.portalfiscal.inf.br/nfe\"");
  // The Id is NFe followed by the key, and the signature's Reference URI names the same value; the
  // two have to change together.
  scratch_.assign(" versao=\"4.00\" Id=\"NFe");
  scratch_.append(plan_.key);
  scratch_.push_back('"');
  xml_.Open("infNFe", scratch_);
  Ide();
  Emit();
  if (plan_.hasDest) {
    Dest();
  }
  // Items are numbered from 1, and the number also selects the item's random stream.
  for (int number = 1; number <= plan_.itemCount; ++number) {
    Item(number);
  }
  Total();
  Transport();
  if (plan_.boleto) {
    Billing();
  }
  Payment();
  Notes();
  TechnicalContact();
  xml_.Close("infNFe");
  // The supplement with the QR code belongs to receipts only and stands between infNFe and the
  // signature, outside the element that the signature refers to.
  if (plan_.nfce) {
    Supplement();
  }
  Signature();
  xml_.Close("NFe");
  Protocol();
  xml_.Close("nfeProc");
}

void DocumentWriter::DateTime(std::string_view name, std::int64_t seconds) {
  scratch_.clear();
  AppendDateTime(scratch_, seconds);
  xml_.Leaf(name, scratch_);
}

void DocumentWriter::Ide() {
  XmlText& xml = xml_;
  xml.Open("ide");
  xml.Integer("cUF", emitter_.state->cUF);
  xml.Leaf("cNF", plan_.cNF);
  xml.Leaf("natOp", plan_.nfce ? "VENDA" : "VENDA DE MERCADORIA ADQUIRIDA OU PRODUZIDA");
  xml.Leaf("mod", plan_.nfce ? "65" : "55");
  xml.Integer("serie", plan_.serie);
  xml.Integer("nNF", plan_.nNF);
  DateTime("dhEmi", plan_.issuedAt);
  if (!plan_.nfce) {
    DateTime("dhSaiEnt", plan_.issuedAt);
  }
  xml.Raw("<tpNF>1</tpNF>");
  // 2 marks a sale to another state and 1 one within the state, in step with the first digit of
  // the items' CFOP.
  xml.Integer("idDest", plan_.interstate ? 2 : 1);
  xml.Integer("cMunFG", emitter_.state->capitalCode);
  xml.Integer("tpImp", plan_.nfce ? 4 : 1);
  xml.Integer("tpEmis", plan_.tpEmis);
  // The check digit is the last of the key's 44 digits, at offset 43.
  xml.Leaf("cDV", std::string_view(plan_.key).substr(43));
  xml.Raw("<tpAmb>1</tpAmb><finNFe>1</finNFe>");
  xml.Integer("indFinal", plan_.finalConsumer ? 1 : 0);
  xml.Integer("indPres", plan_.nfce ? 1 : 9);
  if (!plan_.nfce) {
    xml.Raw("<indIntermed>0</indIntermed>");
  }
  xml.Raw("<procEmi>0</procEmi>");
  xml.Leaf("verProc", emitter_.software);
  // The time and reason of the contingency go with tpEmis 9 only; a normal issue has neither.
  if (plan_.tpEmis == 9) {
    DateTime("dhCont", plan_.issuedAt);
    xml.Leaf("xJust", "Falha de comunicação com a SEFAZ: emissão em contingência offline");
  }
  xml.Close("ide");
}

void DocumentWriter::Emit() {
  XmlText& xml = xml_;
  const StateInfo& state = *emitter_.state;
  xml.Open("emit");
  xml.Leaf("CNPJ", emitter_.cnpj);
  xml.Leaf("xNome", emitter_.xNome);
  xml.Leaf("xFant", emitter_.xFant);
  xml.Open("enderEmit");
  xml.Leaf("xLgr", emitter_.street);
  xml.Leaf("nro", emitter_.number);
  xml.Leaf("xBairro", emitter_.district);
  xml.Integer("cMun", state.capitalCode);
  xml.Leaf("xMun", state.capitalName);
  xml.Leaf("UF", state.uf);
  xml.Leaf("CEP", emitter_.cep);
  xml.Raw("<cPais>1058</cPais><xPais>BRASIL</xPais>");
  xml.Leaf("fone", emitter_.phone);
  xml.Close("enderEmit");
  xml.Leaf("IE", emitter_.ie);
  // 1 is the Simples Nacional regime and 3 the normal one. ChooseIcms reads the same flag, so the
  // items carry CSOSN codes under 1 and CST codes under 3.
  xml.Integer("CRT", emitter_.simplesNacional ? 1 : 3);
  xml.Close("emit");
}

void DocumentWriter::Dest() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartDest);
  std::string digits;
  xml.Open("dest");
  // A receipt identifies its buyer by CPF, sometimes with a name, and has no address, so it ends
  // here without using the destination state.
  if (plan_.nfce) {
    AppendRandomDigits(digits, random, 9);
    xml.Leaf("CPF", CpfWithCheckDigits(digits));
    if (random.Percent(40)) {
      xml.Leaf("xNome", Pick(PersonNames(), random));
    }
    xml.Raw("<indIEDest>9</indIEDest>");
    xml.Close("dest");
    return;
  }
  const StateInfo& state = *plan_.destState;
  if (plan_.destContributor) {
    AppendRandomDigits(digits, random, 8);
    // Eight random digits and branch 0001 make the twelve digits to which the two check digits are
    // added.
    digits += "0001";
    xml.Leaf("CNPJ", CnpjWithCheckDigits(digits));
    scratch_.assign(Pick(ShopKinds(), random));
    scratch_ += " ";
    scratch_ += Pick(NameCores(), random);
    scratch_ += Pick(NameSuffixes(), random);
    xml.Leaf("xNome", scratch_);
  } else {
    AppendRandomDigits(digits, random, 9);
    xml.Leaf("CPF", CpfWithCheckDigits(digits));
    xml.Leaf("xNome", Pick(PersonNames(), random));
  }
  xml.Open("enderDest");
  xml.Leaf("xLgr", Pick(Streets(), random));
  xml.Integer("nro", random.Between(1, 3000));
  xml.Leaf("xBairro", Pick(Districts(), random));
  xml.Integer("cMun", state.capitalCode);
  xml.Leaf("xMun", state.capitalName);
  xml.Leaf("UF", state.uf);
  // The state's prefix keeps the postal code in agreement with the UF above it.
  scratch_.assign(state.cepPrefix);
  AppendRandomDigits(scratch_, random, 6);
  xml.Leaf("CEP", scratch_);
  xml.Raw("<cPais>1058</cPais><xPais>BRASIL</xPais>");
  xml.Close("enderDest");
  // An ICMS contributor has indicator 1 and a state registration; a buyer who is not one has
  // indicator 9 and no IE element.
  if (plan_.destContributor) {
    xml.Raw("<indIEDest>1</indIEDest>");
    scratch_.clear();
    AppendRandomDigits(scratch_, random, 12);
    xml.Leaf("IE", scratch_);
  } else {
    xml.Raw("<indIEDest>9</indIEDest>");
  }
  if (random.Percent(60)) {
    xml.Raw("<email>compras@cliente.com.br</email>");
  }
  xml.Close("dest");
}

// Simples Nacional issuers get one group without a draw. For substitution goods the maker collects
// the tax (k70), while a reseller bought them with it already withheld (k60); one in ten becomes
// k90. Other goods split 55% k00, 13% k20, 17% k40 and 15% k90.
IcmsGroup DocumentWriter::ChooseIcms(RandomStream& random, const ProductInfo& product) const {
  if (emitter_.simplesNacional) {
    return IcmsGroup::kSN102;
  }
  if (product.substitution) {
    if (random.Percent(10)) {
      return IcmsGroup::k90;
    }
    return emitter_.industry ? IcmsGroup::k70 : IcmsGroup::k60;
  }
  const std::int64_t roll = random.Between(0, 99);
  if (roll < 55) {
    return IcmsGroup::k00;
  }
  if (roll < 68) {
    return IcmsGroup::k20;
  }
  if (roll < 85) {
    return IcmsGroup::k40;
  }
  return IcmsGroup::k90;
}

// The caller passes the taxable value and the rates that apply, so this method needs no knowledge
// of the states. Every amount that ICMSTot reports must be both printed and added to the sums in
// the same branch.
void DocumentWriter::Icms(IcmsGroup group, RandomStream& random, std::int64_t base, int rate,
                          int fcpRate) {
  XmlText& xml = xml_;
  Totals& sums = sums_;
  xml.Open("ICMS");
  switch (group) {
    case IcmsGroup::k00: {
      xml.Open("ICMS00");
      xml.Raw("<orig>0</orig><CST>00</CST><modBC>3</modBC>");
      const std::int64_t vICMS = Share(base, rate);
      xml.Money("vBC", base);
      Percentage("pICMS", rate);
      xml.Money("vICMS", vICMS);
      sums.vBC += base;
      sums.vICMS += vICMS;
      if (fcpRate > 0) {
        const std::int64_t vFCP = Share(base, fcpRate);
        Percentage("pFCP", fcpRate);
        xml.Money("vFCP", vFCP);
        sums.vFCP += vFCP;
      }
      xml.Close("ICMS00");
      break;
    }
    case IcmsGroup::k20: {
      xml.Open("ICMS20");
      xml.Raw("<orig>0</orig><CST>20</CST><modBC>3</modBC>");
      // At a rate of 18%, reductions of 33.33% and 41.67% give effective burdens of 12% and 10.5%.
      // A base of 10000 less 3333 is 6667, taxed at 1200 cents.
      const std::int64_t reduction = random.Percent(50) ? 3333 : 4167;
      const std::int64_t vBC = base - Share(base, reduction);
      const std::int64_t vICMS = Share(vBC, rate);
      Percentage("pRedBC", reduction);
      xml.Money("vBC", vBC);
      Percentage("pICMS", rate);
      xml.Money("vICMS", vICMS);
      sums.vBC += vBC;
      sums.vICMS += vICMS;
      xml.Close("ICMS20");
      break;
    }
    case IcmsGroup::k40: {
      xml.Open("ICMS40");
      xml.Raw(random.Percent(70) ? "<orig>0</orig><CST>40</CST>" : "<orig>0</orig><CST>41</CST>");
      // Relieved tax is subtracted in vNF, so this draw also changes the amount that the buyer
      // pays.
      if (random.Percent(10)) {
        const std::int64_t vICMSDeson = Share(base, rate);
        xml.Money("vICMSDeson", vICMSDeson);
        xml.Raw("<motDesICMS>9</motDesICMS>");
        sums.vICMSDeson += vICMSDeson;
      }
      xml.Close("ICMS40");
      break;
    }
    case IcmsGroup::k60: {
      xml.Open("ICMS60");
      xml.Raw("<orig>0</orig><CST>60</CST>");
      if (random.Percent(50)) {
        // The withheld base is 135% of the item's value. With 10000 cents at 18% it is 13500,
        // whose tax is 2430; less the supplier's own 1800, 630 were withheld.
        const std::int64_t vBCSTRet = Share(base, 13500);
        const std::int64_t vICMSSubstituto = Share(base, rate);
        xml.Money("vBCSTRet", vBCSTRet);
        Percentage("pST", rate);
        xml.Money("vICMSSubstituto", vICMSSubstituto);
        xml.Money("vICMSSTRet", Share(vBCSTRet, rate) - vICMSSubstituto);
        if (fcpRate > 0) {
          const std::int64_t vFCPSTRet = Share(vBCSTRet, fcpRate);
          xml.Money("vBCFCPSTRet", vBCSTRet);
          Percentage("pFCPSTRet", fcpRate);
          xml.Money("vFCPSTRet", vFCPSTRet);
          // Of this group only the withheld FCP has a total. The tax was collected on an earlier
          // sale, so vNF adds none of it.
          sums.vFCPSTRet += vFCPSTRet;
        }
      }
      xml.Close("ICMS60");
      break;
    }
    case IcmsGroup::k70: {
      xml.Open("ICMS70");
      xml.Raw("<orig>0</orig><CST>70</CST><modBC>3</modBC>");
      constexpr std::int64_t kReduction = 2000;
      const std::int64_t vBC = base - Share(base, kReduction);
      const std::int64_t vICMS = Share(vBC, rate);
      Percentage("pRedBC", kReduction);
      xml.Money("vBC", vBC);
      Percentage("pICMS", rate);
      xml.Money("vICMS", vICMS);
      const std::int64_t mva = random.Percent(50) ? 4000 : 7143;
      const std::int64_t vBCST = Share(base, 10000 + mva);
      // The buyer is charged only the tax beyond the issuer's own. For 10000 cents at 18% with a
      // markup of 40%, the own base is 8000 and its tax 1440; the substitution base is 14000 with
      // a tax of 2520, which leaves 1080.
      const std::int64_t vICMSST = std::max<std::int64_t>(0, Share(vBCST, rate) - vICMS);
      xml.Raw("<modBCST>4</modBCST>");
      Percentage("pMVAST", mva);
      xml.Money("vBCST", vBCST);
      Percentage("pICMSST", rate);
      xml.Money("vICMSST", vICMSST);
      sums.vBC += vBC;
      sums.vICMS += vICMS;
      sums.vBCST += vBCST;
      sums.vST += vICMSST;
      if (fcpRate > 0) {
        // Unlike the ICMS above, the FCP is taken on the whole substitution base with nothing
        // deducted, and it also raises vNF.
        const std::int64_t vFCPST = Share(vBCST, fcpRate);
        xml.Money("vBCFCPST", vBCST);
        Percentage("pFCPST", fcpRate);
        xml.Money("vFCPST", vFCPST);
        sums.vFCPST += vFCPST;
      }
      xml.Close("ICMS70");
      break;
    }
    case IcmsGroup::k90: {
      xml.Open("ICMS90");
      xml.Raw("<orig>0</orig><CST>90</CST>");
      // Half of these items state only the origin and code, with no amounts, and add nothing to
      // the sums.
      if (random.Percent(50)) {
        const std::int64_t vICMS = Share(base, rate);
        xml.Raw("<modBC>3</modBC>");
        xml.Money("vBC", base);
        Percentage("pICMS", rate);
        xml.Money("vICMS", vICMS);
        sums.vBC += base;
        sums.vICMS += vICMS;
      }
      xml.Close("ICMS90");
      break;
    }
    case IcmsGroup::kSN102: {
      // 102 stands three times so that half the draws choose it. The range of the draw below has
      // to match the six entries.
      static constexpr std::string_view kCsosn[] = {"102", "102", "102", "103", "300", "400"};
      xml.Open("ICMSSN102");
      xml.Raw("<orig>0</orig>");
      xml.Leaf("CSOSN", kCsosn[random.Between(0, 5)]);
      xml.Close("ICMSSN102");
      break;
    }
  }
  xml.Close("ICMS");
}

void DocumentWriter::Ipi(RandomStream& random, std::int64_t vProd) {
  // Gives 5%, 10% or 15%.
  const std::int64_t rate = 500 * random.Between(1, 3);
  const std::int64_t vIPI = Share(vProd, rate);
  xml_.Raw("<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>");
  xml_.Money("vBC", vProd);
  Percentage("pIPI", rate);
  xml_.Money("vIPI", vIPI);
  xml_.Raw("</IPITrib></IPI>");
  // IPI is charged on the goods before discount and comes on top of the price, so it enters vNF.
  sums_.vIPI += vIPI;
}

void DocumentWriter::PisCofins(RandomStream& random, const ProductInfo& product,
                               std::int64_t base) {
  XmlText& xml = xml_;
  // The issuer's regime decides before the product does. The branches that return early print
  // zeros or no amounts at all, so they leave the PIS and COFINS sums untouched.
  if (emitter_.simplesNacional) {
    if (emitter_.pisOutr) {
      xml.Raw(
          "<PIS><PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.00</pPIS><vPIS>0.00</vPIS></PISOutr>"
          "</PIS><COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.00</pCOFINS>"
          "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>");
    } else {
      xml.Raw(
          "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT>"
          "</COFINS>");
    }
    return;
  }
  // Goods under single-stage PIS/COFINS are the ones under ICMS substitution in this catalogue.
  if (product.substitution) {
    xml.Raw(
        "<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT>"
        "</COFINS>");
    return;
  }
  if (random.Percent(8)) {
    xml.Raw(
        "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.00</pPIS><vPIS>0.00</vPIS></PISOutr>"
        "</PIS><COFINS><COFINSOutr><CST>49</CST><vBC>0.00</vBC><pCOFINS>0.00</pCOFINS>"
        "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>");
    return;
  }
  // Both contributions use the same base, which the caller passes as goods less discount, without
  // freight, insurance or other costs.
  const std::int64_t vPIS = Share(base, emitter_.pisRate);
  const std::int64_t vCOFINS = Share(base, emitter_.cofinsRate);
  xml.Raw("<PIS><PISAliq><CST>01</CST>");
  xml.Money("vBC", base);
  Percentage("pPIS", emitter_.pisRate);
  xml.Money("vPIS", vPIS);
  xml.Raw("</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST>");
  xml.Money("vBC", base);
  Percentage("pCOFINS", emitter_.cofinsRate);
  xml.Money("vCOFINS", vCOFINS);
  xml.Raw("</COFINSAliq></COFINS>");
  sums_.vPIS += vPIS;
  sums_.vCOFINS += vCOFINS;
}

// The ICMS shared with the destination state on a sale to a consumer of another state; since
// 2019 all of it goes to the destination.
void DocumentWriter::IcmsUfDest(std::int64_t base) {
  // The same 12% that Item passes to Icms for an interstate sale; if the two differed, the
  // destination's share would no longer complete its full rate.
  constexpr std::int64_t kInterstateRate = 1200;
  const StateInfo& destState = *plan_.destState;
  const std::int64_t vFCPUFDest = Share(base, destState.fcpRate);
  // The destination gets the difference between its own rate and the interstate one. At 18%, a
  // base of 10000 gives 6% or 600 cents.
  const std::int64_t vICMSUFDest = Share(base, destState.icmsRate - kInterstateRate);
  xml_.Open("ICMSUFDest");
  xml_.Money("vBCUFDest", base);
  xml_.Money("vBCFCPUFDest", base);
  Percentage("pFCPUFDest", destState.fcpRate);
  Percentage("pICMSUFDest", destState.icmsRate);
  Percentage("pICMSInter", kInterstateRate);
  // 10000 prints as 100.00, the destination's whole share, and matches the zero written below for
  // the origin state.
  Percentage("pICMSInterPart", 10000);
  xml_.Money("vFCPUFDest", vFCPUFDest);
  xml_.Money("vICMSUFDest", vICMSUFDest);
  xml_.Money("vICMSUFRemet", 0);
  xml_.Close("ICMSUFDest");
  // These sums appear in the totals but not in vNF, because the buyer does not pay them on top of
  // the price.
  sums_.vFCPUFDest += vFCPUFDest;
  sums_.vICMSUFDest += vICMSUFDest;
}

void DocumentWriter::Item(int number) {
  // A stream of its own per item keeps item n the same however many items follow, which lets Write
  // drop items from the end.
  RandomStream random = plan_.random.Fork(kPartItems + static_cast<std::uint64_t>(number));
  const auto products = Products();
  const auto productIndex = static_cast<std::size_t>(random.Next() % products.size());
  const ProductInfo& product = products[productIndex];

  // Quantities have four decimals: weighed goods up to 2.5 kg, fuel in litres, the rest in
  // whole units.
  std::int64_t quantity = 0;
  if (product.unit == "KG") {
    quantity = random.Between(100, 25000);
  } else if (product.unit == "L") {
    quantity = random.Between(50000, 600000);
  } else {
    quantity = (plan_.nfce ? random.Between(1, 6) : random.Between(1, 240)) * 10000;
  }
  // Varies the catalogue price from 85% to 120%; the lower limit of one cent keeps very cheap
  // goods from becoming free.
  const std::int64_t price =
      std::max<std::int64_t>(1, product.priceCents * random.Between(85, 120) / 100);
  // The quantity has four decimals, so the product is divided by 10000 and rounded: 1.25 kg at
  // 19.99 is 12500 * 1999, which gives 2499 cents. The minimum of one cent covers tiny weights.
  const std::int64_t vProd = std::max<std::int64_t>(1, (quantity * price + 5000) / 10000);
  // At most 10%, rounded down, so the discounted value stays positive.
  const std::int64_t vDesc = random.Percent(15) ? vProd * random.Between(1, 10) / 100 : 0;
  // Freight is at least one cent, so every item of an invoice with freight shows it. Insurance and
  // other costs can round to zero, and the item then omits them.
  const std::int64_t vFrete = plan_.freight ? std::max<std::int64_t>(1, Share(vProd, 300)) : 0;
  const std::int64_t vSeg = plan_.insurance ? Share(vProd, 50) : 0;
  const std::int64_t vOutro = plan_.otherCosts ? Share(vProd, 100) : 0;
  const std::int64_t base = vProd - vDesc + vFrete + vSeg + vOutro;

  const IcmsGroup group = ChooseIcms(random, product);
  std::string_view cfop = emitter_.industry ? "5101" : "5102";
  // The code depends on the ICMS group, so the group has to be chosen first. Codes beginning with
  // 5 are for sales within the state and those beginning with 6 for sales to another.
  if (group == IcmsGroup::k60) {
    cfop = "5405";
  } else if (group == IcmsGroup::k70) {
    cfop = "5401";
  }
  if (plan_.interstate) {
    cfop = plan_.difal ? "6108" : (group == IcmsGroup::k60 ? "6404" : "6102");
  }

  XmlText& xml = xml_;
  scratch_.assign(" nItem=\"");
  AppendPadded(scratch_, number, 0);
  scratch_.push_back('"');
  xml.Open("det", scratch_);
  xml.Open("prod");
  xml.Integer("cProd", static_cast<std::int64_t>(1000 + productIndex * 37), 6);
  if (product.gtin) {
    AssignGtin(gtin_, productIndex);
  } else {
    gtin_.assign("SEM GTIN");
  }
  xml.Leaf("cEAN", gtin_);
  xml.Leaf("xProd", product.description);
  xml.Leaf("NCM", product.ncm);
  if (product.substitution) {
    xml.Integer("CEST", static_cast<std::int64_t>(300100 + productIndex), 7);
  }
  xml.Leaf("CFOP", cfop);
  xml.Leaf("uCom", product.unit);
  xml.Decimal("qCom", quantity, 4);
  // Converts cents to ten decimals: 1999 becomes 199900000000, printed as 19.9900000000.
  xml.Decimal("vUnCom", price * 100000000, 10);
  xml.Money("vProd", vProd);
  xml.Leaf("cEANTrib", gtin_);
  xml.Leaf("uTrib", product.unit);
  xml.Decimal("qTrib", quantity, 4);
  xml.Decimal("vUnTrib", price * 100000000, 10);
  if (vFrete > 0) {
    xml.Money("vFrete", vFrete);
  }
  if (vSeg > 0) {
    xml.Money("vSeg", vSeg);
  }
  if (vDesc > 0) {
    xml.Money("vDesc", vDesc);
  }
  if (vOutro > 0) {
    xml.Money("vOutro", vOutro);
  }
  xml.Raw("<indTot>1</indTot>");
  xml.Close("prod");

  xml.Open("imposto");
  // Only receipts state the approximate tax burden, so vTotTrib stays zero on other invoices and
  // both ICMSTot and the notes leave it out.
  if (plan_.nfce) {
    const std::int64_t vTotTrib = Share(vProd, random.Between(1345, 3800));
    xml.Money("vTotTrib", vTotTrib);
    sums_.vTotTrib += vTotTrib;
  }
  const StateInfo& state = *emitter_.state;
  // A sale to another state uses the interstate rate without FCP; the destination's FCP, where
  // due, is written by IcmsUfDest.
  if (plan_.interstate) {
    Icms(group, random, base, 1200, 0);
  } else {
    Icms(group, random, base, state.icmsRate, state.fcpRate);
  }
  // The draw is made only for an industrial issuer's model 55 invoice, since the conditions before
  // it cut the evaluation short.
  if (emitter_.industry && !plan_.nfce && random.Percent(60)) {
    Ipi(random, vProd);
  }
  PisCofins(random, product, vProd - vDesc);
  if (plan_.difal) {
    IcmsUfDest(base);
  }
  xml.Close("imposto");
  xml.Close("det");

  sums_.vProd += vProd;
  sums_.vDesc += vDesc;
  sums_.vFrete += vFrete;
  sums_.vSeg += vSeg;
  sums_.vOutro += vOutro;
}

void DocumentWriter::Total() {
  XmlText& xml = xml_;
  const Totals& t = sums_;
  xml.Open("total");
  xml.Open("ICMSTot");
  xml.Money("vBC", t.vBC);
  xml.Money("vICMS", t.vICMS);
  xml.Money("vICMSDeson", t.vICMSDeson);
  // Optional unless the items share ICMS with the destination state; many issuers leave them
  // out.
  if (plan_.destStateTotals) {
    xml.Money("vFCPUFDest", t.vFCPUFDest);
    xml.Money("vICMSUFDest", t.vICMSUFDest);
    xml.Money("vICMSUFRemet", t.vICMSUFRemet);
  }
  xml.Money("vFCP", t.vFCP);
  xml.Money("vBCST", t.vBCST);
  xml.Money("vST", t.vST);
  xml.Money("vFCPST", t.vFCPST);
  xml.Money("vFCPSTRet", t.vFCPSTRet);
  xml.Money("vProd", t.vProd);
  xml.Money("vFrete", t.vFrete);
  xml.Money("vSeg", t.vSeg);
  xml.Money("vDesc", t.vDesc);
  xml.Money("vII", t.vII);
  xml.Money("vIPI", t.vIPI);
  xml.Money("vIPIDevol", t.vIPIDevol);
  xml.Money("vPIS", t.vPIS);
  xml.Money("vCOFINS", t.vCOFINS);
  xml.Money("vOutro", t.vOutro);
  xml.Money("vNF", t.vNF());
  if (t.vTotTrib > 0) {
    xml.Money("vTotTrib", t.vTotTrib);
  }
  xml.Close("ICMSTot");
  xml.Close("total");
}

void DocumentWriter::Transport() {
  XmlText& xml = xml_;
  // modFrete 9 means no transport, 1 freight paid by the receiver and 0 freight paid by the
  // sender. Only the last has a carrier here, and its cost is spread over the items.
  if (!plan_.freight) {
    xml.Raw(plan_.nfce ? "<transp><modFrete>9</modFrete></transp>"
                       : "<transp><modFrete>1</modFrete></transp>");
    return;
  }
  RandomStream random = plan_.random.Fork(kPartTransport);
  std::string digits;
  AppendRandomDigits(digits, random, 8);
  digits += "0001";
  xml.Raw("<transp><modFrete>0</modFrete><transporta>");
  xml.Leaf("CNPJ", CnpjWithCheckDigits(digits));
  xml.Raw("<xNome>Transportadora Rodovia Expressa Ltda</xNome>");
  scratch_.clear();
  AppendRandomDigits(scratch_, random, 12);
  xml.Leaf("IE", scratch_);
  xml.Raw("<xEnder>Rodovia BR-116 Km 230</xEnder>");
  xml.Leaf("xMun", emitter_.state->capitalName);
  xml.Leaf("UF", emitter_.state->uf);
  xml.Raw("</transporta><vol>");
  const std::int64_t volumes = random.Between(1, 40);
  xml.Integer("qVol", volumes);
  xml.Raw("<esp>CAIXA</esp>");
  // Weights have three decimals. Net weight is at most 25 kg a volume and gross weight at least 25
  // kg, so the gross is never below the net.
  xml.Decimal("pesoL", volumes * random.Between(1000, 25000), 3);
  xml.Decimal("pesoB", volumes * random.Between(25000, 26000), 3);
  xml.Raw("</vol></transp>");
}

void DocumentWriter::Billing() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartBilling);
  const std::int64_t vNF = sums_.vNF();
  xml.Raw("<cobr><fat>");
  xml.Integer("nFat", plan_.nNF);
  xml.Money("vOrig", vNF);
  xml.Money("vDesc", 0);
  xml.Money("vLiq", vNF);
  xml.Raw("</fat>");
  const std::int64_t parts = random.Between(1, 3);
  for (std::int64_t part = 1; part <= parts; ++part) {
    // The last instalment takes what the division leaves over, so the parts add up to vNF: 10000
    // in three is 3333, 3333 and 3334.
    const std::int64_t amount = part < parts ? vNF / parts : vNF - vNF / parts * (parts - 1);
    xml.Raw("<dup>");
    xml.Integer("nDup", part, 3);
    scratch_.clear();
    // Instalments fall due every 30 days after issue.
    AppendDate(scratch_, ToLocalTime(plan_.issuedAt + part * 30 * kSecondsPerDay));
    xml.Leaf("dVenc", scratch_);
    xml.Money("vDup", amount);
    xml.Raw("</dup>");
  }
  xml.Raw("</cobr>");
}

void DocumentWriter::Payment() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartPayment);
  const std::int64_t vNF = sums_.vNF();
  xml.Raw("<pag><detPag>");
  if (!plan_.nfce) {
    // tPag 15 is a boleto, paid later, and goes with the cobr group that Billing wrote; without
    // one the invoice is paid at once by Pix, 17.
    xml.Raw(plan_.boleto ? "<indPag>1</indPag><tPag>15</tPag>"
                         : "<indPag>0</indPag><tPag>17</tPag>");
    xml.Money("vPag", vNF);
    xml.Raw("</detPag></pag>");
    return;
  }
  const std::int64_t roll = random.Between(0, 99);
  // Thirty in a hundred pay cash, handing over the next multiple of 5.00: for 4321 cents, 4820 /
  // 500 * 500 is 4500, with 179 in change. An exact multiple gives a change of zero.
  if (roll < 30) {
    // Cash rounded up to a note, with change.
    const std::int64_t paid = (vNF + 499) / 500 * 500;
    xml.Raw("<indPag>0</indPag><tPag>01</tPag>");
    xml.Money("vPag", paid);
    // vTroco belongs to pag and not to detPag, so detPag has to be closed before it.
    xml.Raw("</detPag>");
    xml.Money("vTroco", paid - vNF);
    xml.Raw("</pag>");
    return;
  }
  // Rolls 30 to 54 are credit cards (03) and 55 to 74 debit cards (04); the remaining quarter pays
  // by Pix.
  if (roll < 75) {
    xml.Raw(roll < 55 ? "<indPag>0</indPag><tPag>03</tPag>" : "<indPag>0</indPag><tPag>04</tPag>");
    xml.Money("vPag", vNF);
    xml.Raw("<card><tpIntegra>2</tpIntegra></card></detPag></pag>");
    return;
  }
  xml.Raw("<indPag>0</indPag><tPag>17</tPag>");
  xml.Money("vPag", vNF);
  xml.Raw("</detPag></pag>");
}

void DocumentWriter::Notes() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartNotes);
  xml.Open("infAdic");
  xml.Open("infCpl");
  if (emitter_.simplesNacional) {
    xml.Raw(
        "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL. NÃO GERA DIREITO A "
        "CRÉDITO FISCAL DE IPI. ");
  }
  if (sums_.vTotTrib > 0) {
    // The federal part is 35% to 55%, rounded down, and the state part is the remainder, so the
    // two always add up to the stated total.
    const std::int64_t federal = sums_.vTotTrib * random.Between(35, 55) / 100;
    scratch_.assign("Trib aprox R$: ");
    AppendDecimal(scratch_, federal, 2);
    scratch_ += " Federal e ";
    AppendDecimal(scratch_, sums_.vTotTrib - federal, 2);
    scratch_ += " Estadual. Fonte: IBPT. ";
    xml.Raw(scratch_);
  }
  if (plan_.nfce) {
    xml.Raw("Operador: ");
    xml.Raw(Pick(PersonNames(), random));
    scratch_.assign(" Caixa: ");
    AppendPadded(scratch_, plan_.serie, 3);
    scratch_ += ". ";
    xml.Raw(scratch_);
  } else {
    scratch_.assign("Pedido de venda no. ");
    AppendRandomDigits(scratch_, random, 6);
    scratch_ += ". ";
    xml.Raw(scratch_);
  }
  // Padding for the minimum size. It draws no random values, so its length changes nothing else in
  // the document.
  for (int sentence = 0; sentence < plan_.noteSentences; ++sentence) {
    xml.Raw("Obrigado pela preferência e volte sempre! Trocas somente com este documento. ");
  }
  xml.Close("infCpl");
  xml.Close("infAdic");
}

void DocumentWriter::TechnicalContact() {
  xml_.Raw(
      "<infRespTec><CNPJ>11222333000181</CNPJ><xContato>Suporte Técnico</xContato>"
      "<email>suporte@sistemafiscal.com.br</email><fone>1133224455</fone></infRespTec>");
}

void DocumentWriter::Supplement() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartQrCode);
  const std::string uf = LowerCase(emitter_.state->uf);
  xml.Raw("<infNFeSupl><qrCode><![CDATA[https://www.sefaz.");
  xml.Raw(uf);
  xml.Raw(".gov.br/nfce/qrcode?p=");
  xml.Raw(plan_.key);
  xml.Raw("|2|1|1|");
  scratch_.clear();
  // Forty hexadecimal digits have the length of a SHA-1 hash, but they are drawn at random and not
  // computed from the key.
  AppendRandomHex(scratch_, random, 40);
  xml.Raw(scratch_);
  xml.Raw("]]></qrCode><urlChave>https://www.sefaz.");
  xml.Raw(uf);
  xml.Raw(".gov.br/nfce/consulta</urlChave></infNFeSupl>");
}

void DocumentWriter::Signature() {
  XmlText& xml = xml_;
  RandomStream random = plan_.random.Fork(kPartSignature);
  digest_.clear();
  // Twenty-seven characters and one padding sign are the base64 length of a 20-byte SHA-1 digest.
  // The value is drawn, not computed, and kept so that the protocol can repeat it as digVal.
  AppendRandomBase64(digest_, random, 27);
  digest_.push_back('=');
  xml.Raw(
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
      "<Reference URI=\"#NFe");
  xml.Raw(plan_.key);
  xml.Raw(
      "\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>");
  xml.Raw(digest_);
  xml.Raw("</DigestValue></Reference></SignedInfo><SignatureValue>");
  // A 2048-bit RSA signature: 256 bytes, 344 characters of base64.
  scratch_.clear();
  AppendRandomBase64(scratch_, random, 342);
  scratch_ += "==";
  xml.Raw(scratch_);
  xml.Raw("</SignatureValue><KeyInfo><X509Data><X509Certificate>");
  xml.Raw(emitter_.certificate);
  xml.Raw("</X509Certificate></X509Data></KeyInfo></Signature>");
}

void DocumentWriter::Protocol() {
  scratch_.clear();
  AppendDateTime(scratch_, plan_.authorisedAt);
  WriteProtocol(xml_, emitter_.state->uf, plan_.key, scratch_, plan_.nProt, digest_);
}

}  // namespace

// Takes plain values and not a plan, so a document other than the invoice itself can carry the
// same protocol. The caller is responsible for the surrounding element.
void WriteProtocol(XmlText& xml, std::string_view uf, std::string_view key,
                   std::string_view receivedAt, std::string_view nProt, std::string_view digest) {
  xml.Open("protNFe", " versao=\"4.00\"");
  std::string id(" Id=\"ID");
  id.append(nProt);
  id.push_back('"');
  xml.Open("infProt", id);
  xml.Raw("<tpAmb>1</tpAmb><verAplic>");
  xml.Raw(uf);
  xml.Raw("_NFE_PL009_V4</verAplic>");
  xml.Leaf("chNFe", key);
  xml.Leaf("dhRecbto", receivedAt);
  xml.Leaf("nProt", nProt);
  xml.Leaf("digVal", digest);
  xml.Raw("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>");
  xml.Close("infProt");
  xml.Close("protNFe");
}

// A count below one is raised to one because MakePlan divides by it.
InvoiceCorpus::InvoiceCorpus(std::uint64_t seed, std::int64_t count)
    : seed_(seed),
      count_(std::max<std::int64_t>(count, 1)),
      emitters_(MakeEmitters(seed, kEmitterCount)) {}

// The order of the draws is part of the result: adding, removing or moving one changes the later
// choices for the same seed. Several draws stand behind && or || and are skipped when the left
// side already decides.
InvoicePlan InvoiceCorpus::MakePlan(std::int64_t index) const {
  InvoicePlan plan;
  // The stream depends on seed and index alone, so invoices can be written in any order and come
  // out the same.
  plan.random = RandomStream(seed_).Fork(static_cast<std::uint64_t>(index));
  RandomStream& random = plan.random;
  // Invoices go round the issuers in turn: indices 0, 40 and 80 belong to the first one and take
  // its numbers firstNumber, firstNumber + 1 and firstNumber + 2.
  const Emitter& emitter = emitters_[static_cast<std::size_t>(index % kEmitterCount)];
  plan.emitter = &emitter;
  plan.nfce = random.Percent(emitter.nfcePercent);
  plan.serie = plan.nfce ? static_cast<int>(random.Between(1, emitter.checkouts)) : 1;
  // One number per invoice of the issuer, so every key of the corpus is different.
  plan.nNF = emitter.firstNumber + index / kEmitterCount;
  plan.tpEmis = plan.nfce && random.Percent(3) ? 9 : 1;
  AppendRandomDigits(plan.cNF, random, 8);

  // The opening hours of every day of the year, in index order.
  const std::int64_t scaled = index * kDaysInPeriod * kBusinessSeconds / count_;
  // Treats the year as 366 opening periods laid end to end, then puts the nights back. With a
  // count of 732, index 3 gives 81000: one whole period and 27000 seconds, so 14:30 on 2 January.
  plan.issuedAt =
      scaled / kBusinessSeconds * kSecondsPerDay + kOpeningSecond + scaled % kBusinessSeconds;
  // An offline receipt is authorised ten minutes to an hour after issue, a normal document within
  // eight seconds.
  plan.authorisedAt =
      plan.issuedAt + (plan.tpEmis == 9 ? random.Between(600, 3600) : random.Between(1, 8));

  plan.hasDest = !plan.nfce || random.Percent(25);
  plan.destState = emitter.state;
  if (!plan.nfce) {
    plan.finalConsumer = random.Percent(30);
    // A buyer who is not a final consumer is always a contributor; of the final consumers about
    // half are.
    plan.destContributor = !plan.finalConsumer || random.Percent(50);
    if (random.Percent(20)) {
      // The pick may return the issuer's own state, in which case the sale stays within the state.
      plan.destState = &Pick(States(), random);
    }
  }
  // Compares addresses, not codes, so the emitter's state has to point into the same table that
  // States() gives.
  plan.interstate = plan.destState != emitter.state;
  plan.difal = plan.interstate && plan.finalConsumer && !plan.destContributor;
  plan.destStateTotals = plan.difal || random.Percent(50);
  plan.freight = !plan.nfce && random.Percent(30);
  // Insurance occurs only together with freight.
  plan.insurance = plan.freight && random.Percent(15);
  plan.otherCosts = !plan.nfce && random.Percent(5);
  plan.boleto = !plan.nfce && random.Percent(70);

  // Shop receipts are short; wholesale invoices run longer.
  if (plan.nfce) {
    // The product of two draws favours short receipts but allows up to 1 + 3 + 12 = 16 items,
    // limited by kMaxItems.
    plan.itemCount = static_cast<int>(std::min<std::int64_t>(
        kMaxItems, 1 + random.Between(0, 3) + random.Between(0, 3) * random.Between(0, 4)));
  } else {
    plan.itemCount =
        static_cast<int>(random.Percent(60) ? random.Between(1, 8) : random.Between(9, kMaxItems));
  }

  const LocalTime issued = ToLocalTime(plan.issuedAt);
  std::string cUF, aamm, serie, nNF, tpEmis;
  AppendPadded(cUF, emitter.state->cUF, 2);
  // Two digits each of year and month: March 2024 gives 2403.
  AppendPadded(aamm, (issued.year % 100) * 100 + static_cast<int>(issued.month), 4);
  AppendPadded(serie, plan.serie, 3);
  AppendPadded(nNF, plan.nNF, 9);
  AppendPadded(tpEmis, plan.tpEmis, 1);
  // The parts have 2, 4, 14, 2, 3, 9, 1 and 8 digits, 43 in all, and the check digit makes 44. Ide
  // prints the same values, so key and fields agree.
  plan.key =
      AccessKey({cUF, aamm, emitter.cnpj, plan.nfce ? "65" : "55", serie, nNF, tpEmis, plan.cNF});

  // One digit, the state code, the year and ten random digits make the fifteen digits of a
  // protocol number.
  plan.nProt = "1" + cUF + "24";
  AppendRandomDigits(plan.nProt, random, 10);
  return plan;
}

// Replaces text and returns a reference to the key in facts_, which the next call overwrites; copy
// the key to keep it. Since the facts are shared state, calls on one corpus must not overlap.
const std::string& InvoiceCorpus::Write(std::int64_t index, std::string& text) {
  InvoicePlan plan = MakePlan(index);
  // Too long: drop items from the end (an item weighs well under a kilobyte). Too short: a
  // longer note. Every part draws from its own stream, so the rest stays as it was.
  for (;;) {
    text.clear();
    // A new writer in each pass starts the sums at zero; reusing one would count the items of the
    // rejected attempt again.
    DocumentWriter writer(text, plan);
    writer.Write();
    if (text.size() > kMaxBytes && plan.itemCount > 1) {
      // Assumes about 400 bytes an item: 2000 bytes too many drop 2000 / 400 + 1 = 6 items. The
      // first item always stays, and a document with one item is accepted even above the limit.
      const auto excess = static_cast<int>((text.size() - kMaxBytes) / 400 + 1);
      plan.itemCount = std::max(1, plan.itemCount - excess);
    } else if (text.size() < kMinBytes) {
      // A sentence has slightly under 80 bytes, so a large gap may take more than one pass: 1000
      // missing bytes first add 13 sentences.
      plan.noteSentences += static_cast<int>((kMinBytes - text.size()) / 80 + 1);
    } else {
      // Read from the accepted pass only, because dropping items changes the total.
      facts_.vNFCents = writer.VNF();
      facts_.digest = writer.Digest();
      break;
    }
  }
  const Emitter& emitter = *plan.emitter;
  facts_.key = plan.key;
  facts_.cnpj = emitter.cnpj;
  facts_.xNome = emitter.xNome;
  facts_.ie = emitter.ie;
  facts_.cUF = emitter.state->cUF;
  facts_.uf = emitter.state->uf;
  // The date functions append, and facts_ is reused from call to call, so each text has to be
  // emptied first.
  facts_.issued.clear();
  AppendDateTime(facts_.issued, plan.issuedAt);
  facts_.authorised.clear();
  AppendDateTime(facts_.authorised, plan.authorisedAt);
  facts_.later.clear();
  AppendDateTime(facts_.later, plan.authorisedAt + 2 * 3600);
  facts_.nProt = plan.nProt;
  return facts_.key;
}

}  // namespace bench
