#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <pugixml.hpp>

namespace xml {

class NamespaceIndex;
class XmlDocument;

// A handle to one element of an XmlDocument, or empty. Valid until the document loads again.
class XmlElement {
 public:
  XmlElement() = default;

  // True for the empty handle.
  bool Empty() const { return !node_; }
  explicit operator bool() const { return !Empty(); }

  // The first direct child element matching name (qualified or local name, case-sensitive; same
  // namespace URI as this element, ASCII case-insensitive, when this element has one). When none
  // matches, appends an empty element of that name (under this element's prefix) in memory and
  // yields it. Never empty, unless this handle is empty, which yields the empty handle.
  XmlElement ChildByName(std::string_view name);

  // ChildByName for each of names, in their order, into found (of the same size): the same
  // elements, the missing ones appended in the same order, in one pass over the children. The
  // empty handle fills found with empty handles.
  void ChildrenByNames(std::span<const std::string_view> names, std::span<XmlElement> found);

  // The first direct child element matching name as ChildByName does, or the empty handle.
  // Creates nothing; the empty handle yields the empty handle.
  XmlElement FindChildByName(std::string_view name) const;

  // The element's text: the value of its single text or CDATA child, "" when it has no child.
  // Raises base::Error `Element "NAME" does not contain a single text node` otherwise. The view
  // stays valid until the document loads again. The empty handle reads as "".
  std::string_view Text() const;

  // The element's name as written, prefix included; "" for the empty handle.
  std::string_view QualifiedName() const;

  friend bool operator==(const XmlElement&, const XmlElement&) = default;

 private:
  friend class XmlDocument;

  XmlElement(pugi::xml_node node, const NamespaceIndex* namespaces, std::uint32_t namespaceId)
      : node_(node), namespaces_(namespaces), namespaceId_(namespaceId) {}

  // The first element child matching name, and its handle, in one pass; the empty handle when
  // none matches.
  XmlElement FirstMatchingChild(std::string_view name) const;

  // The handle of child, a child element of this element.
  XmlElement HandleOfChild(pugi::xml_node child) const;

  pugi::xml_node node_;
  const NamespaceIndex* namespaces_ = nullptr;
  // Ids are equal for namespace URIs equal ignoring ASCII case (see NamespaceIndex).
  std::uint32_t namespaceId_ = 0;
};

}  // namespace xml
