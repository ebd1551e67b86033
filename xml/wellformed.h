#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "xml/encoding.h"
#include "xml/fault.h"
#include "xml/namespace.h"
#include "xml/namespace_scope.h"
#include "xml/references.h"

namespace xml {

// What the parser leaves to us of the rules of well-formed XML 1.0 with namespaces, checked in
// one walk over a tree that it parsed in place without expanding references or normalising line
// ends: the place of the declaration, DOCTYPE and root, text outside the root, names, references,
// "]]>" in text, "<" in attribute values, comments, processing instruction targets, unique
// attributes, and the namespace declarations and prefixes. Reusable from document to document.
class WellFormednessCheck : private pugi::xml_tree_walker {
 public:
  // Checks document, parsed in place from text (read in the encoding detected), and decodes its
  // texts and attribute values in place; records every element's namespace in index. Throws
  // XmlFault at the first fault in document order; a document without a root element faults at the
  // end of text.
  void Run(pugi::xml_document& document, std::string_view text, SourceEncoding detected,
           NamespaceIndex& index);

 private:
  struct ExpandedName {
    std::uint32_t uri;
    std::string_view local;
    friend bool operator==(const ExpandedName&, const ExpandedName&) = default;
  };
  struct ExpandedNameHash {
    std::size_t operator()(const ExpandedName& name) const;
  };
  struct Attribute {
    std::string_view name;
    ExpandedName expanded;
  };

  void WalkElement(pugi::xml_node root);
  bool for_each(pugi::xml_node& node) override;
  void VisitNode(pugi::xml_node node, pugi::xml_node_type type);
  void OpenElement(pugi::xml_node element);
  void OpenAnyElement(pugi::xml_node element, const char* nameText,
                      pugi::xml_attribute firstAttribute);
  void CloseElement();
  void CheckUniqueAttributes();
  void Decode(const char* value, ValueKind kind);
  void DecodeText(const char* value, ValueKind kind);
  void CheckComment(pugi::xml_node comment) const;
  void CheckProcessingInstruction(pugi::xml_node instruction) const;
  std::size_t OffsetOf(const char* pointer) const;
  // How many bytes from pointer, a name in the parsed text, may be read.
  std::size_t ReadableFrom(const char* pointer) const;

  std::string_view text_;
  NamespaceIndex* index_ = nullptr;
  bool keepUnknownEntities_ = false;
  NamespaceScope scope_;
  struct Frame {
    // The folded id of its namespace.
    std::uint32_t namespaceId;
    // Whether it declares namespaces, and so opened a scope.
    bool scoped;
  };
  // The open elements, innermost last.
  std::vector<Frame> openElements_;
  // The offsets of the bytes where texts may need decoding, and the next one to come.
  std::vector<std::uint32_t> decodingPoints_;
  std::size_t nextPoint_ = 0;
  // The fault that stopped the parser's traversal.
  std::optional<XmlFault> fault_;
  std::vector<Attribute> attributes_;
  std::unordered_set<ExpandedName, ExpandedNameHash> seenExpanded_;
};

}  // namespace xml
