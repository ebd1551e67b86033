#include "xml/wellformed.h"

#include <cstring>
#include <functional>

#include "base/ascii.h"
#include "xml/declaration.h"
#include "xml/fault.h"
#include "xml/names.h"
#include "xml/reused_container.h"

namespace xml {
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

bool IsReservedTarget(std::string_view target) {
  return base::EqualsIgnoringAsciiCase(target, "xml");
}

}  // namespace

std::size_t WellFormednessCheck::ExpandedNameHash::operator()(const ExpandedName& name) const {
  return std::hash<std::string_view>()(name.local) ^ (name.uri * 0x9E3779B97F4A7C15ull);
}

std::size_t WellFormednessCheck::OffsetOf(const char* pointer) const {
  return OffsetIn(text_, pointer, 0);
}

std::size_t WellFormednessCheck::ReadableFrom(const char* pointer) const {
  // The buffer holds a terminating zero past the text.
  const std::size_t offset = OffsetIn(text_, pointer, text_.size() + 1);
  return offset > text_.size() ? 0 : text_.size() + 1 - offset;
}

void WellFormednessCheck::Run(pugi::xml_document& document, std::string_view text,
                              SourceEncoding detected, NamespaceIndex& index) {
  text_ = text;
  index_ = &index;
  scope_.Reset();
  openElements_.clear();
  FindDecodingPoints(text, decodingPoints_);
  nextPoint_ = 0;
  keepUnknownEntities_ = false;
  for (pugi::xml_node node : document.children()) {
    keepUnknownEntities_ = keepUnknownEntities_ || node.type() == pugi::node_doctype;
  }
  bool seenRoot = false;
  bool seenDoctype = false;
  for (pugi::xml_node node : document.children()) {
    switch (node.type()) {
      case pugi::node_declaration:
        if (auto fault = CheckXmlDeclaration(node, text, detected)) {
          throw *fault;
        }
        break;
      case pugi::node_doctype:
        if (seenDoctype || seenRoot) {
          throw XmlFault{kMisplacedDoctypeReason, OffsetOf(node.value())};
        }
        seenDoctype = true;
        break;
      case pugi::node_element:
        if (seenRoot) {
          throw XmlFault{kSecondRootReason, OffsetOf(node.name())};
        }
        seenRoot = true;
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
        VisitNode(node, node.type());
        break;
    }
  }
  if (!seenRoot) {
    throw XmlFault{kNoRootReason, text.size()};
  }
}

void WellFormednessCheck::WalkElement(pugi::xml_node root) {
  OpenElement(root);
  // The parser's own traversal: one call per node instead of one per step through the tree.
  fault_.reset();
  root.traverse(*this);
  if (fault_) {
    throw *fault_;
  }
  while (!openElements_.empty()) {
    CloseElement();
  }
}

bool WellFormednessCheck::for_each(pugi::xml_node& node) {
  try {
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_element) {
      // Its parent is the innermost open element: deeper ones have ended. Other nodes need no
      // scope, so elements are closed only here.
      const auto open = static_cast<std::size_t>(depth()) + 1;
      while (openElements_.size() > open) {
        CloseElement();
      }
      OpenElement(node);
    } else {
      VisitNode(node, type);
    }
    return true;
  } catch (const XmlFault& fault) {
    fault_ = fault;
    return false;
  }
}

void WellFormednessCheck::VisitNode(pugi::xml_node node, pugi::xml_node_type type) {
  switch (type) {
    case pugi::node_element:
      OpenElement(node);
      break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
      if (nextPoint_ < decodingPoints_.size()) {
        DecodeText(node.value(), type == pugi::node_pcdata ? ValueKind::kText : ValueKind::kCdata);
      }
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
  if (auto fault = DecodeValueInPlace(const_cast<char*>(value), kind, keepUnknownEntities_)) {
    fault->offset += offset;
    throw *fault;
  }
}

void WellFormednessCheck::DecodeText(const char* value, ValueKind kind) {
  if (*value == '\0') {
    return;
  }
  // Texts come in document order, and so do the bytes that may need decoding: most texts end
  // before the next such byte and are left as they are.
  const std::size_t start = OffsetIn(text_, value, text_.size());
  while (nextPoint_ < decodingPoints_.size() && decodingPoints_[nextPoint_] < start) {
    ++nextPoint_;
  }
  if (nextPoint_ == decodingPoints_.size()) {
    return;
  }
  const std::size_t point = decodingPoints_[nextPoint_];
  if (std::memchr(value, '\0', point - start) == nullptr) {
    Decode(value, kind);
  }
}

void WellFormednessCheck::OpenElement(pugi::xml_node element) {
  const char* const nameText = element.name();
  const pugi::xml_attribute firstAttribute = element.first_attribute();
  // Most elements: a name without prefix and no attributes, in the default namespace in scope.
  if (!firstAttribute && IsPlainName(nameText) && !openElements_.empty()) {
    const std::uint32_t folded = scope_.Folded(scope_.Resolve({}));
    if (folded != openElements_.back().namespaceId) {
      index_->Record(element, folded);
    }
    openElements_.push_back({folded, false});
    if (nextPoint_ < decodingPoints_.size()) {
      DecodeText(element.value(), ValueKind::kText);
    }
    return;
  }
  OpenAnyElement(element, nameText, firstAttribute);
}

void WellFormednessCheck::OpenAnyElement(pugi::xml_node element, const char* nameText,
                                         pugi::xml_attribute firstAttribute) {
  std::string_view elementPrefix;
  if (!IsPlainName(nameText)) {
    const NameShape shape = MeasureName(nameText, ReadableFrom(nameText));
    if (!shape.qualified) {
      throw XmlFault{kElementNameReason, OffsetOf(nameText)};
    }
    if (shape.colon != std::string_view::npos) {
      elementPrefix = std::string_view(nameText, shape.colon);
    }
  }
  bool prefixed = false;
  bool scoped = false;
  std::size_t attributeCount = 0;
  attributes_.clear();
  for (pugi::xml_attribute attribute = firstAttribute; attribute;
       attribute = attribute.next_attribute()) {
    ++attributeCount;
    const char* const attributeText = attribute.name();
    const NameShape attributeShape = MeasureName(attributeText, ReadableFrom(attributeText));
    if (!attributeShape.qualified) {
      throw XmlFault{kAttributeNameReason, OffsetOf(attributeText)};
    }
    const std::string_view attributeName(attributeText, attributeShape.length);
    Decode(attribute.value(), ValueKind::kAttribute);
    std::string_view reason;
    if (attributeName.starts_with("xmlns") &&
        (attributeName.size() == 5 || attributeName[5] == ':')) {
      if (!scoped) {
        scope_.Open();
        scoped = true;
      }
      reason = scope_.Declare(attributeName.substr(attributeName.size() == 5 ? 5 : 6),
                              attribute.value());
    } else {
      prefixed = prefixed || attributeShape.colon != std::string_view::npos;
    }
    if (!reason.empty()) {
      throw XmlFault{reason, OffsetOf(attribute.name())};
    }
    attributes_.push_back({attributeName, {kNoNamespace, attributeName}});
  }
  const std::uint32_t uri = scope_.Resolve(elementPrefix);
  if (uri == NamespaceScope::kUndeclared) {
    throw XmlFault{kUnboundPrefixReason, OffsetOf(nameText)};
  }
  const std::uint32_t folded = scope_.Folded(uri);
  const std::uint32_t parent =
      openElements_.empty() ? kNoNamespace : openElements_.back().namespaceId;
  if (folded != parent) {
    index_->Record(element, folded);
  }
  openElements_.push_back({folded, scoped});
  if (prefixed) {
    for (Attribute& entry : attributes_) {
      const std::string_view prefix = PrefixOf(entry.name);
      if (prefix.empty() || prefix == "xmlns") {
        continue;
      }
      const std::uint32_t attributeUri = scope_.Resolve(prefix);
      if (attributeUri == NamespaceScope::kUndeclared) {
        throw XmlFault{kUnboundPrefixReason, OffsetOf(entry.name.data())};
      }
      entry.expanded = {attributeUri, entry.name.substr(prefix.size() + 1)};
    }
  }
  if (attributeCount > 1) {
    CheckUniqueAttributes();
  }
  if (nextPoint_ < decodingPoints_.size()) {
    DecodeText(element.value(), ValueKind::kText);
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
  ClearForReuse(seenExpanded_);
  for (const Attribute& attribute : attributes_) {
    if (!seenExpanded_.insert(attribute.expanded).second) {
      throw XmlFault{kDuplicateAttributeReason, OffsetOf(attribute.name.data())};
    }
  }
}

void WellFormednessCheck::CloseElement() {
  if (openElements_.back().scoped) {
    scope_.Close();
  }
  openElements_.pop_back();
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

}  // namespace xml
