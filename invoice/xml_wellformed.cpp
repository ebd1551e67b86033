#include "invoice/xml_wellformed.h"

#include <functional>

#include "invoice/xml_declaration.h"
#include "invoice/xml_fault.h"
#include "invoice/xml_names.h"

namespace invoice {
namespace {

constexpr std::string_view kSecondRootReason = "O documento tem mais de um elemento raiz.";
constexpr std::string_view kNoRootReason = "O documento não tem elemento raiz.";
constexpr std::string_view kOutsideTextReason =
    "Há texto fora do elemento raiz, antes ou depois dele.";
constexpr std::string_view kMisplacedDoctypeReason =
    "A declaração de tipo de documento (DOCTYPE) só pode vir uma vez, antes do elemento raiz.";
constexpr std::string_view kElementNameReason = "Nome de elemento inválido.";
constexpr std::string_view kAttributeNameReason = "Nome de atributo inválido.";
constexpr std::string_view kUnboundPrefixReason = "Prefixo de namespace não declarado.";
constexpr std::string_view kDuplicateAttributeReason = "Atributo repetido no mesmo elemento.";
constexpr std::string_view kCommentReason =
    "Comentário mal formado: \"--\" dentro dele ou \"-\" antes do fim.";
constexpr std::string_view kTargetReason =
    "Nome inválido de instrução de processamento (ou o nome reservado \"xml\").";

// At or below this many attributes, comparing every pair costs less than hashing.
constexpr std::size_t kPairwiseAttributes = 8;
constexpr std::size_t kKeptBuckets = 1024;

template <typename Set>
void ClearSet(Set& set) {
  if (set.bucket_count() > kKeptBuckets) {
    set = Set();
  } else {
    set.clear();
  }
}

bool IsReservedTarget(std::string_view target) {
  return target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
         (target[2] | 0x20) == 'l';
}

}  // namespace

std::size_t WellFormednessCheck::ExpandedNameHash::operator()(const ExpandedName& name) const {
  return std::hash<std::string_view>()(name.local) ^ (name.uri * 0x9E3779B97F4A7C15ull);
}

std::size_t WellFormednessCheck::OffsetOf(const char* pointer) const {
  return OffsetIn(text_, pointer, 0);
}

void WellFormednessCheck::Run(pugi::xml_document& document, std::string_view text,
                              SourceEncoding detected, NamespaceIndex& index) {
  text_ = text;
  index_ = &index;
  scope_.Reset();
  open_namespaces_.clear();
  keep_unknown_entities_ = false;
  for (pugi::xml_node node : document.children()) {
    keep_unknown_entities_ = keep_unknown_entities_ || node.type() == pugi::node_doctype;
  }
  bool seen_root = false;
  bool seen_doctype = false;
  for (pugi::xml_node node : document.children()) {
    index.CountSteps(1);
    switch (node.type()) {
      case pugi::node_declaration:
        if (auto fault = CheckXmlDeclaration(node, text, detected)) {
          throw *fault;
        }
        break;
      case pugi::node_doctype:
        if (seen_doctype || seen_root) {
          throw XmlFault{kMisplacedDoctypeReason, OffsetOf(node.value())};
        }
        seen_doctype = true;
        break;
      case pugi::node_element:
        if (seen_root) {
          throw XmlFault{kSecondRootReason, OffsetOf(node.name())};
        }
        seen_root = true;
        WalkElement(node);
        break;
      case pugi::node_pcdata:
      case pugi::node_cdata: {
        // Blanks are allowed there; the fault is the first byte that is none.
        const std::string_view value = node.value();
        const std::size_t first = value.find_first_not_of(" \t\r\n");
        throw XmlFault{kOutsideTextReason,
                       OffsetOf(node.value()) + (first == std::string_view::npos ? 0 : first)};
      }
      default:
        VisitNode(node);
        break;
    }
  }
  if (!seen_root) {
    throw XmlFault{kNoRootReason, text.size()};
  }
}

void WellFormednessCheck::WalkElement(pugi::xml_node root) {
  // Depth first without recursion: a deeply nested file must not exhaust the stack.
  pugi::xml_node node = root;
  while (true) {
    index_->CountSteps(1);
    VisitNode(node);
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (true) {
      if (node.type() == pugi::node_element) {
        CloseElement();
      }
      if (node == root) {
        return;
      }
      if (pugi::xml_node next = node.next_sibling()) {
        node = next;
        break;
      }
      node = node.parent();
    }
  }
}

void WellFormednessCheck::VisitNode(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element:
      OpenElement(node);
      break;
    case pugi::node_pcdata:
      Decode(node.value(), ValueKind::kText);
      break;
    case pugi::node_cdata:
      Decode(node.value(), ValueKind::kCdata);
      break;
    case pugi::node_comment:
      CheckComment(node);
      break;
    case pugi::node_pi:
      CheckProcessingInstruction(node);
      break;
    case pugi::node_declaration:
      if (auto fault = CheckXmlDeclaration(node, text_, SourceEncoding::kUtf8)) {
        throw *fault;
      }
      break;
    case pugi::node_doctype:
      throw XmlFault{kMisplacedDoctypeReason, OffsetOf(node.value())};
    default:
      break;
  }
}

void WellFormednessCheck::Decode(const char* value, ValueKind kind) {
  if (*value == '\0') {
    return;
  }
  const std::size_t offset = OffsetIn(text_, value, text_.size());
  if (offset == text_.size()) {
    return;
  }
  // The parse was in place: the value lives in the text buffer, which is ours and writable, and
  // its decoded form is never longer.
  if (auto fault = DecodeValueInPlace(const_cast<char*>(value), kind, keep_unknown_entities_)) {
    fault->offset += offset;
    throw *fault;
  }
}

void WellFormednessCheck::OpenElement(pugi::xml_node element) {
  const std::string_view name = element.name();
  if (!IsQualifiedName(name)) {
    throw XmlFault{kElementNameReason, OffsetOf(element.name())};
  }
  scope_.Open();
  attributes_.clear();
  bool prefixed = false;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    index_->CountSteps(1);
    const std::string_view attribute_name = attribute.name();
    if (!IsQualifiedName(attribute_name)) {
      throw XmlFault{kAttributeNameReason, OffsetOf(attribute.name())};
    }
    Decode(attribute.value(), ValueKind::kAttribute);
    std::string_view reason;
    if (attribute_name == "xmlns") {
      const std::string_view uri = attribute.value();
      index_->CountSteps(uri.size());
      reason = scope_.Declare({}, uri);
    } else if (attribute_name.starts_with("xmlns:")) {
      const std::string_view uri = attribute.value();
      index_->CountSteps(uri.size());
      reason = scope_.Declare(attribute_name.substr(6), uri);
    } else {
      prefixed = prefixed || attribute_name.find(':') != std::string_view::npos;
    }
    if (!reason.empty()) {
      throw XmlFault{reason, OffsetOf(attribute.name())};
    }
    attributes_.push_back({attribute_name, {kNoNamespace, attribute_name}});
  }
  const std::optional<std::uint32_t> uri = scope_.Resolve(PrefixOf(name));
  if (!uri) {
    throw XmlFault{kUnboundPrefixReason, OffsetOf(element.name())};
  }
  const std::uint32_t folded = scope_.Folded(*uri);
  const std::uint32_t parent = open_namespaces_.empty() ? kNoNamespace : open_namespaces_.back();
  if (folded != parent) {
    index_->Record(element, folded);
  }
  open_namespaces_.push_back(folded);
  if (prefixed) {
    for (Attribute& attribute : attributes_) {
      const std::string_view prefix = PrefixOf(attribute.name);
      if (prefix.empty() || prefix == "xmlns") {
        continue;
      }
      const std::optional<std::uint32_t> attribute_uri = scope_.Resolve(prefix);
      if (!attribute_uri) {
        throw XmlFault{kUnboundPrefixReason, OffsetOf(attribute.name.data())};
      }
      attribute.expanded = {*attribute_uri, attribute.name.substr(prefix.size() + 1)};
    }
  }
  if (attributes_.size() > 1) {
    CheckUniqueAttributes();
  }
}

void WellFormednessCheck::CheckUniqueAttributes() {
  // Unprefixed attributes are in no namespace, so their expanded name is their name; a prefixed
  // one's is its URI and local name. Equal qualified names have equal expanded names.
  if (attributes_.size() <= kPairwiseAttributes) {
    for (std::size_t later = 1; later < attributes_.size(); ++later) {
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        if (attributes_[earlier].expanded == attributes_[later].expanded) {
          throw XmlFault{kDuplicateAttributeReason, OffsetOf(attributes_[later].name.data())};
        }
      }
    }
    return;
  }
  ClearSet(seen_expanded_);
  for (const Attribute& attribute : attributes_) {
    if (!seen_expanded_.insert(attribute.expanded).second) {
      throw XmlFault{kDuplicateAttributeReason, OffsetOf(attribute.name.data())};
    }
  }
  index_->CountSteps(attributes_.size());
}

void WellFormednessCheck::CloseElement() {
  scope_.Close();
  open_namespaces_.pop_back();
}

void WellFormednessCheck::CheckComment(pugi::xml_node comment) const {
  const std::string_view value = comment.value();
  const std::size_t dashes = value.find("--");
  if (dashes != std::string_view::npos) {
    throw XmlFault{kCommentReason, OffsetOf(comment.value()) + dashes};
  }
  if (value.ends_with('-')) {
    throw XmlFault{kCommentReason, OffsetOf(comment.value()) + value.size() - 1};
  }
}

void WellFormednessCheck::CheckProcessingInstruction(pugi::xml_node instruction) const {
  const std::string_view target = instruction.name();
  if (!IsNcName(target) || IsReservedTarget(target)) {
    throw XmlFault{kTargetReason, OffsetOf(instruction.name())};
  }
}

}  // namespace invoice
