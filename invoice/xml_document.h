#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace invoice {

// A handle to one element of an XmlDocument, or empty. Valid until the document loads again.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(pugi::xml_node node) : node_(node) {}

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
  // Raises sheet::Error `Element "NAME" does not contain a single text node` otherwise. The view
  // stays valid until the document loads again. The empty handle reads as "".
  std::string_view Text() const;

  // The element's name as written, prefix included; "" for the empty handle.
  std::string_view QualifiedName() const;

  // The namespace URI in scope for the element's prefix (or the default namespace); "" when none.
  std::string_view NamespaceUri() const;

  friend bool operator==(const XmlElement&, const XmlElement&) = default;

 private:
  pugi::xml_node node_;
};

// The XML document facility: one object serves every file, each load replacing the last.
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Discards the current tree and parses the file at path (opened read-only, never written),
  // reading UTF-8 with or without byte order mark, UTF-16, or ISO-8859-1 / windows-1252 when the
  // declaration names them. A numeric reference to a character that XML forbids ("&#1;") fails
  // like any other character that XML forbids. On failure raises sheet::Error "<reason>\r\nLine:
  // <n>\r\n<first 40 characters of that line>" ("Line: 0" and no text when the file could not be
  // read) and leaves the document empty and ready for the next load.
  void Load(const std::string& path);

  // True when the loaded document has a document type declaration (<!DOCTYPE ...>), which is
  // kept but never processed; false when nothing is loaded.
  bool HasDocumentTypeDeclaration() const;

  // The first element child of the document; the empty handle when nothing is loaded.
  XmlElement DocumentElement() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace invoice
