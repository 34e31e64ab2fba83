#pragma once
// Builds a form's components from its stored definition and binds the event
// handlers by name.

#include <stdexcept>
#include <string_view>

#include "framework/definition/form_definition.h"

namespace tessalo {

class TForm;

class EFormReadError : public std::runtime_error {
 public:
  EFormReadError(int line, const std::string& message);
  int Line() const { return line_; }

 private:
  int line_;
};

// Parses and applies the definition to `form`, creates its components, then
// calls Loaded on each. Throws EFormReadError or form::FormParseError naming the line.
void ReadFormDefinition(TForm& form, std::string_view text);
void ApplyFormDefinition(TForm& form, const form::ObjectNode& root);

}  // namespace tessalo
