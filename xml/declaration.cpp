#include "xml/declaration.h"

#include <array>

#include "base/ascii.h"

namespace xml {
namespace {

constexpr std::string_view kMisplacedReason =
    "A declaração XML (<?xml ...?>) só pode estar no início do arquivo.";
constexpr std::string_view kReservedTargetReason =
    "Instrução de processamento com o nome reservado \"xml\".";
constexpr std::string_view kMalformedReason =
    "Declaração XML mal formada: ela tem version, depois encoding e standalone, nessa ordem.";
constexpr std::string_view kVersionReason = "Versão de XML inválida na declaração (use 1.0).";
constexpr std::string_view kStandaloneReason =
    "Valor de standalone inválido na declaração (use yes ou no).";
constexpr std::string_view kUnknownEncodingReason = "Codificação de caracteres não suportada.";
constexpr std::string_view kWrongEncodingReason = "A codificação declarada não é a do arquivo.";
constexpr std::string_view kNotAsciiReason =
    "O arquivo declara US-ASCII mas contém um caractere fora dessa codificação.";

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Family { kUnknown, kEightBit, kAscii, kUtf16, kUtf16Le, kUtf16Be };

Family FamilyNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    Family family;
  };
  constexpr std::array<Named, 12> kNames{{
      {"UTF-8", Family::kEightBit},
      {"ISO-8859-1", Family::kEightBit},
      {"ISO8859-1", Family::kEightBit},
      {"ISO_8859-1", Family::kEightBit},
      {"latin1", Family::kEightBit},
      {"latin-1", Family::kEightBit},
      {"windows-1252", Family::kEightBit},
      {"cp1252", Family::kEightBit},
      {"US-ASCII", Family::kAscii},
      {"UTF-16", Family::kUtf16},
      {"UTF-16LE", Family::kUtf16Le},
      {"UTF-16BE", Family::kUtf16Be},
  }};
  for (const Named& named : kNames) {
    if (base::EqualsIgnoringAsciiCase(name, named.name)) {
      return named.family;
    }
  }
  return Family::kUnknown;
}

bool AgreesWith(Family family, SourceEncoding detected) {
  switch (detected) {
    case SourceEncoding::kUtf16Le:
      return family == Family::kUtf16 || family == Family::kUtf16Le;
    case SourceEncoding::kUtf16Be:
      return family == Family::kUtf16 || family == Family::kUtf16Be;
    default:
      return family == Family::kEightBit || family == Family::kAscii;
  }
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsVersionNumber(std::string_view value) {
  if (value.size() < 3 || !value.starts_with("1.")) {
    return false;
  }
  for (char c : value.substr(2)) {
    if (!base::IsAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

bool IsEncodingName(std::string_view value) {
  if (value.empty() || !IsAsciiLetter(value[0])) {
    return false;
  }
  for (char c : value) {
    if (!IsAsciiLetter(c) && !base::IsAsciiDigit(c) && c != '.' && c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

std::optional<XmlFault> CheckEncoding(std::string_view name, std::size_t offset,
                                      std::string_view text, SourceEncoding detected) {
  if (!IsEncodingName(name)) {
    return XmlFault{kMalformedReason, offset};
  }
  const Family family = FamilyNamed(name);
  if (family == Family::kUnknown) {
    return XmlFault{kUnknownEncodingReason, offset};
  }
  if (!AgreesWith(family, detected)) {
    return XmlFault{kWrongEncodingReason, offset};
  }
  if (family == Family::kAscii) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) {
        return XmlFault{kNotAsciiReason, i};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<XmlFault> CheckXmlDeclaration(pugi::xml_node declaration, std::string_view text,
                                            SourceEncoding detected) {
  const std::size_t start = OffsetIn(text, declaration.name(), 2) - 2;
  auto offsetOf = [&](const char* pointer) { return OffsetIn(text, pointer, start); };
  const std::size_t expectedStart = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  if (std::string_view(declaration.name()) != "xml") {
    return XmlFault{kReservedTargetReason, start};
  }
  if (start != expectedStart) {
    return XmlFault{kMisplacedReason, start};
  }
  pugi::xml_attribute attribute = declaration.first_attribute();
  if (!attribute || std::string_view(attribute.name()) != "version") {
    return XmlFault{kMalformedReason, attribute ? offsetOf(attribute.name()) : start};
  }
  if (!IsVersionNumber(attribute.value())) {
    return XmlFault{kVersionReason, offsetOf(attribute.value())};
  }
  attribute = attribute.next_attribute();
  if (attribute && std::string_view(attribute.name()) == "encoding") {
    if (auto fault =
            CheckEncoding(attribute.value(), offsetOf(attribute.value()), text, detected)) {
      return fault;
    }
    attribute = attribute.next_attribute();
  }
  if (attribute && std::string_view(attribute.name()) == "standalone") {
    const std::string_view value = attribute.value();
    if (value != "yes" && value != "no") {
      return XmlFault{kStandaloneReason, offsetOf(attribute.value())};
    }
    attribute = attribute.next_attribute();
  }
  if (attribute) {
    return XmlFault{kMalformedReason, offsetOf(attribute.name())};
  }
  return std::nullopt;
}

std::optional<XmlFault> UnsupportedDeclaredEncoding(std::string_view text) {
  const std::string_view name = DeclaredEncodingName(text);
  if (name.empty() || !IsEncodingName(name) || FamilyNamed(name) != Family::kUnknown) {
    return std::nullopt;
  }
  return XmlFault{kUnknownEncodingReason, static_cast<std::size_t>(name.data() - text.data())};
}

}  // namespace xml
