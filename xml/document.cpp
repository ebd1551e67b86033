#include "xml/document.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "base/error.h"
#include "xml/byte_buffer.h"
#include "xml/declaration.h"
#include "xml/encoding.h"
#include "xml/fault.h"
#include "xml/load_error.h"
#include "xml/namespace.h"
#include "xml/read_only_file.h"
#include "xml/wellformed.h"

namespace xml {
namespace {

// The parser only cuts the text into nodes, in place: references, line ends and attribute
// whitespace are left to the well-formedness walk, which must see values as written to tell
// "&amp;nbsp;" from "&nbsp;" or "&lt;" from "<". Comments and processing instructions stay in the
// tree so that a value holding one is not read as plain text; the DOCTYPE is kept as a node so
// that readers can tell it was there, never processed. As a fragment, text outside the root
// element stays in the tree, where the walk refuses it. An element's first text is its value, not
// a node of its own: half the nodes to build and to walk.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_doctype | pugi::parse_declaration |
                                   pugi::parse_fragment | pugi::parse_embed_pcdata;

constexpr std::string_view kInvalidCharacterReason =
    "O arquivo contém um caractere inválido para XML ou para a sua codificação.";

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

// Where to report a parse failure. The parser reports a comment, CDATA section or processing
// instruction that is never closed at the last byte of the text, where nothing shows; the fault
// lies at its opener.
std::size_t FaultOffset(const pugi::xml_parse_result& result, std::string_view text) {
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
  std::string_view opener;
  switch (result.status) {
    case pugi::status_bad_comment:
      opener = "<!--";
      break;
    case pugi::status_bad_cdata:
      opener = "<![CDATA[";
      break;
    case pugi::status_bad_pi:
      opener = "<?";
      break;
    default:
      return offset;
  }
  const bool atEnd = offset + 1 >= text.size();
  const std::size_t start = atEnd ? text.rfind(opener) : std::string_view::npos;
  return start == std::string_view::npos ? offset : start;
}

}  // namespace

struct XmlDocument::State {
  pugi::xml_document tree;
  // The UTF-8 source, parsed in place: the tree's names and texts point into it.
  ByteBuffer text;
  // The file's bytes while they are converted to UTF-8.
  ByteBuffer raw;
  WellFormednessCheck check;
  NamespaceIndex namespaces;

  void Clear() {
    tree.reset();
    namespaces.Clear();
  }

  SourceEncoding ReadAsUtf8(const ByteSource& source) {
    source.ReadAll(text);
    const SourceEncoding encoding = DetectEncoding(text.View());
    if (encoding != SourceEncoding::kUtf8) {
      text.Swap(raw);
      ConvertToUtf8(raw.View(), encoding, text);
    }
    return encoding;
  }

  [[noreturn]] void FailAt(const ByteSource& source, std::string_view reason, std::size_t offset) {
    Clear();
    // Parsing rewrites the buffer in place; the message quotes the source as it is on disk.
    ReadAsUtf8(source);
    throw base::Error(LoadErrorMessage(reason, text.View(), offset));
  }
};

XmlDocument::XmlDocument() : state_(std::make_unique<State>()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::Load(const std::string& path) {
  // Before opening, so that a file that cannot be opened leaves the document empty.
  state_->Clear();
  const ReadOnlyFile file(path);
  Load(file);
}

void XmlDocument::Load(const ByteSource& source) {
  State& state = *state_;
  // First, because the old tree points into the buffer that the new bytes are read into.
  state.Clear();
  const SourceEncoding encoding = state.ReadAsUtf8(source);
  const std::size_t invalid = FindInvalidXmlChar(state.text.View());
  if (invalid != std::string_view::npos) {
    // A declared encoding that is read as UTF-8 for want of support makes its own bytes look
    // invalid; the name is what the user has to know about.
    if (encoding == SourceEncoding::kUtf8) {
      if (const std::optional<XmlFault> fault = UnsupportedDeclaredEncoding(state.text.View())) {
        throw base::Error(LoadErrorMessage(fault->reason, state.text.View(), fault->offset));
      }
    }
    throw base::Error(LoadErrorMessage(kInvalidCharacterReason, state.text.View(), invalid));
  }
  // The parser takes the last byte of its buffer for its own terminator; a zero of ours keeps
  // every byte of the text, and the text holds no zero of its own (it is no XML character).
  state.text.AppendTerminatingZero();
  const pugi::xml_parse_result result = state.tree.load_buffer_inplace(
      state.text.Data(), state.text.Size() + 1, kParseOptions, pugi::encoding_utf8);
  if (!result) {
    state.FailAt(source, ParseFailureReason(result.status), FaultOffset(result, state.text.View()));
  }
  try {
    state.check.Run(state.tree, state.text.View(), encoding, state.namespaces);
  } catch (const XmlFault& fault) {
    state.FailAt(source, fault.reason, fault.offset);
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
  const pugi::xml_node root = state_->tree.document_element();
  if (!root) {
    return {};
  }
  return XmlElement(root, &state_->namespaces, state_->namespaces.NamespaceOf(root, kNoNamespace));
}

}  // namespace xml
