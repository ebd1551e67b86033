#pragma once

#include <memory>
#include <string>

#include "xml/byte_source.h"
#include "xml/element.h"

namespace xml {

// The XML document facility: one object serves every file, each load replacing the last.
class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Discards the current tree and parses the file at path (opened read-only, never written),
  // reading UTF-8 with or without byte order mark, UTF-16, US-ASCII, or ISO-8859-1 /
  // windows-1252 when the declaration names them. Refuses every document that is not
  // well-formed XML 1.0 with namespaces, as well as an encoding it cannot read and any character,
  // written or referenced ("&#1;"), that XML forbids. A document type declaration is kept but
  // never processed; in a document that has one, a reference to an entity other than the five
  // predefined ones stays as written. On failure raises base::Error "<reason>\r\nLine:
  // <n>\r\n<first 40 characters of that line>", the line of the offending byte ("Line: 0" and
  // no text when the file could not be read), and leaves the document empty and ready for the
  // next load.
  void Load(const std::string& path);

  // Load's parse of the bytes source gives (a member of an archive, say), with Load's encodings,
  // refusals and messages; a message quotes the bytes as source gives them anew.
  void Load(const ByteSource& source);

  // True when the loaded document has a document type declaration (<!DOCTYPE ...>), which is
  // kept but never processed; false when nothing is loaded.
  bool HasDocumentTypeDeclaration() const;

  // The first element child of the document; the empty handle when nothing is loaded.
  XmlElement DocumentElement() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace xml
