// Reads one annotated header: a small tokenizer and a scanner for the reflection macros, not a C++
// compiler. Anything it cannot read ends in one error with the file and line.
#pragma once

#include "HeaderModel.h"
#include <optional>

std::optional<FHeaderError> TokenizeHeader(const std::string& Path, const std::string& Text, std::vector<FToken>& OutTokens);
std::optional<FHeaderError> ParseHeader(const std::string& Path, const std::vector<FToken>& Tokens, FHeaderDecls& OutDecls);
