#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace xml {

// The id of "no namespace" among the ids of namespace URIs.
inline constexpr std::uint32_t kNoNamespace = 0;

// The namespace URI of the reserved prefix "xml".
inline constexpr std::string_view kXmlNamespaceUri = "http://www.w3.org/XML/1998/namespace";

// The namespace of every element of one loaded document, as ids of URIs that are equal when the
// URIs are equal ignoring ASCII case, so that lookups compare numbers, never URIs. Only elements
// whose namespace differs from their parent's are stored; the rest inherit.
class NamespaceIndex {
 public:
  // Forgets every element.
  void Clear();

  // Records the namespace id of element, whose parent has a different one (or none: the
  // document element).
  void Record(pugi::xml_node element, std::uint32_t id);

  // The namespace id of element, given the id of its parent (kNoNamespace for the document
  // element). Elements added after the load inherit their parent's.
  std::uint32_t NamespaceOf(pugi::xml_node element, std::uint32_t parentId) const {
    if (few_.empty()) {
      return parentId;
    }
    const void* const key = element.internal_object();
    if (many_.empty()) {
      for (const Recorded& recorded : few_) {
        if (recorded.element == key) {
          return recorded.id;
        }
      }
      return parentId;
    }
    const auto found = many_.find(key);
    return found == many_.end() ? parentId : found->second;
  }

 private:
  struct Recorded {
    const void* element;
    std::uint32_t id;
  };
  // Up to kFew elements are searched in a row, cheaper than hashing; beyond, all are hashed.
  static constexpr std::size_t kFew = 16;
  std::vector<Recorded> few_;
  std::unordered_map<const void*, std::uint32_t> many_;
};

// The prefix of a qualified name, the part before its first ':'; "" when it has none.
std::string_view PrefixOf(std::string_view qualifiedName);

// The namespace URI that prefix ("" meaning the default namespace) stands for at element: the
// nearest declaration on the element or its ancestors. "" when none is in scope, when the nearest
// one is xmlns="" and for the empty node; the fixed URI for the reserved prefix "xml".
std::string_view ResolveNamespaceUri(pugi::xml_node element, std::string_view prefix);

}  // namespace xml
