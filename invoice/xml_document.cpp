#include "invoice/xml_document.h"

#include <algorithm>
#include <cstddef>

#include "invoice/byte_buffer.h"
#include "invoice/read_only_file.h"
#include "invoice/xml_encoding.h"
#include "invoice/xml_load_error.h"
#include "invoice/xml_references.h"
#include "sheet/error.h"

namespace invoice {
namespace {

// Comments and processing instructions stay in the tree so that a value holding one is not read
// as plain text. No DOCTYPE processing: only the predefined and numeric references are expanded;
// the declaration itself is kept as a node so that readers can tell it was there.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

constexpr std::string_view kInvalidCharacterReason =
    "O arquivo contém um caractere inválido para XML ou para a sua codificação.";
constexpr std::string_view kInvalidReferenceReason =
    "O arquivo contém uma referência a um caractere que o XML não permite.";
constexpr std::string_view kSecondRootReason = "O documento tem mais de um elemento raiz.";

std::string_view ParseFailureReason(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory:
      return "Memória insuficiente para ler o documento.";
    case pugi::status_unrecognized_tag:
      return "Marcação não reconhecida.";
    case pugi::status_bad_pi:
      return "Declaração XML ou instrução de processamento mal formada.";
    case pugi::status_bad_comment:
      return "Comentário mal formado.";
    case pugi::status_bad_cdata:
      return "Seção CDATA mal formada.";
    case pugi::status_bad_doctype:
      return "Declaração de tipo de documento (DOCTYPE) mal formada.";
    case pugi::status_bad_pcdata:
      return "Texto mal formado.";
    case pugi::status_bad_start_element:
      return "Marca de início de elemento mal formada.";
    case pugi::status_bad_attribute:
      return "Atributo mal formado.";
    case pugi::status_bad_end_element:
      return "Marca de fim de elemento mal formada.";
    case pugi::status_end_element_mismatch:
      return "A marca de fim não corresponde à marca de início, ou um elemento não foi fechado.";
    case pugi::status_no_document_element:
      return "O documento não tem elemento raiz.";
    default:
      return "Erro interno do leitor de XML.";
  }
}

pugi::xml_node SecondRootElement(const pugi::xml_document& tree) {
  bool seen_first = false;
  for (pugi::xml_node node : tree.children()) {
    if (node.type() == pugi::node_element) {
      if (seen_first) {
        return node;
      }
      seen_first = true;
    }
  }
  return {};
}

}  // namespace

struct XmlDocument::State {
  pugi::xml_document tree;
  // The UTF-8 source, parsed in place: the tree's names and texts point into it.
  ByteBuffer text;
  // The file's bytes while they are converted to UTF-8.
  ByteBuffer raw;

  void ReadAsUtf8(const ReadOnlyFile& file) {
    file.ReadAll(text);
    const SourceEncoding encoding = DetectEncoding(text.View());
    if (encoding != SourceEncoding::kUtf8) {
      text.Swap(raw);
      ConvertToUtf8(raw.View(), encoding, text);
    }
  }

  [[noreturn]] void FailAt(const ReadOnlyFile& file, std::string_view reason, std::size_t offset) {
    tree.reset();
    // Parsing rewrites the buffer in place; the message quotes the source as it is on disk.
    ReadAsUtf8(file);
    throw sheet::Error(LoadErrorMessage(reason, text.View(), offset));
  }
};

XmlDocument::XmlDocument() : state_(std::make_unique<State>()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::Load(const std::string& path) {
  State& state = *state_;
  // First, because the old tree points into the buffer that the new file is read into.
  state.tree.reset();
  const ReadOnlyFile file(path);
  state.ReadAsUtf8(file);
  const std::size_t invalid = FindInvalidXmlChar(state.text.View());
  if (invalid != std::string_view::npos) {
    throw sheet::Error(LoadErrorMessage(kInvalidCharacterReason, state.text.View(), invalid));
  }
  // The parser would expand "&#1;" or "&#0;" into a value, where no such character may stand.
  const std::size_t reference = FindInvalidCharacterReference(state.text.View());
  if (reference != std::string_view::npos) {
    throw sheet::Error(LoadErrorMessage(kInvalidReferenceReason, state.text.View(), reference));
  }
  const pugi::xml_parse_result result = state.tree.load_buffer_inplace(
      state.text.Data(), state.text.Size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    state.FailAt(file, ParseFailureReason(result.status),
                 static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)));
  }
  // The parser accepts a second root element, which well-formed XML does not.
  if (const pugi::xml_node second = SecondRootElement(state.tree)) {
    state.FailAt(file, kSecondRootReason,
                 static_cast<std::size_t>(std::max<std::ptrdiff_t>(second.offset_debug(), 0)));
  }
}

bool XmlDocument::HasDocumentTypeDeclaration() const {
  for (pugi::xml_node node : state_->tree.children()) {
    if (node.type() == pugi::node_doctype) {
      return true;
    }
  }
  return false;
}

XmlElement XmlDocument::DocumentElement() const {
  return XmlElement(state_->tree.document_element());
}

}  // namespace invoice
