// Reads a record body back with a real XML parser (expat): the text of every
// element below <record>, as the server would read it.
#pragma once

#include <expat.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>

// False when the body is not well-formed XML; `fields` then holds what was read.
inline bool ParsedRecordFields(const std::string& body, std::map<std::string, std::string>& fields) {
  struct State {
    std::map<std::string, std::string>* fields;
    std::string current;
    bool inRecord = false;
  } state{&fields, {}, false};
  const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> owner(
      XML_ParserCreate("UTF-8"), &XML_ParserFree);
  if (!owner) return false;
  XML_Parser parser = owner.get();
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char**) {
        auto* s = static_cast<State*>(data);
        if (s->inRecord) s->current = name;
        if (std::string(name) == "record") s->inRecord = true;
      },
      [](void* data, const XML_Char* name) {
        auto* s = static_cast<State*>(data);
        if (std::string(name) == "record") s->inRecord = false;
        s->current.clear();
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* s = static_cast<State*>(data);
    if (!s->current.empty()) (*s->fields)[s->current].append(text, length);
  });
  return XML_Parse(parser, body.data(), static_cast<int>(body.size()), 1) == XML_STATUS_OK;
}
