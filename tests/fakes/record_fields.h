// Reads a record body back with a real XML parser (expat): the text of every
// element below <record>, as the server would read it.
#pragma once

#include <expat.h>

#include <map>
#include <string>

// False when the body is not well-formed XML; `fields` then holds what was read.
inline bool ParsedRecordFields(const std::string& body, std::map<std::string, std::string>& fields) {
  struct State {
    std::map<std::string, std::string>* fields;
    std::string current;
    bool inRecord = false;
  } state{&fields, {}, false};
  XML_Parser parser = XML_ParserCreate("UTF-8");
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
  const bool parsed = XML_Parse(parser, body.data(), static_cast<int>(body.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return parsed;
}
