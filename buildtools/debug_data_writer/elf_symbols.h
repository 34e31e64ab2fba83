#pragma once
// Addresses of named routines in the program's symbol table (the ELF copy of the exe).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace tessalo::writer {

// Every function symbol with its address; throws when the file cannot be read.
std::map<std::string, uint64_t> ReadFunctionSymbols(const std::filesystem::path& elfFile);

}  // namespace tessalo::writer
