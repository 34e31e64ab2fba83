/*
 * Collects the named symbols with a nonzero value from each SHT_SYMTAB section into a map from
 * name to address. Symbols are not filtered by type, and for a repeated name the first address is
 * kept because emplace does not replace. A file that libelf cannot open as ELF yields an empty
 * map, not an error.
 */
#include "debug_data_writer/elf_symbols.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <stdexcept>

namespace tessalo::writer {

std::map<std::string, uint64_t> ReadFunctionSymbols(const std::filesystem::path& elfFile) {
  if (elf_version(EV_CURRENT) == EV_NONE) {
    throw std::runtime_error("libelf is out of date");
  }
  const int fd = open(elfFile.c_str(), O_RDONLY);
  if (fd < 0) {
    throw std::runtime_error("cannot open " + elfFile.string());
  }
  Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
  std::map<std::string, uint64_t> symbols;
  for (Elf_Scn* section = nullptr; elf != nullptr && (section = elf_nextscn(elf, section));) {
    GElf_Shdr header;
    if (gelf_getshdr(section, &header) == nullptr || header.sh_type != SHT_SYMTAB) {
      continue;
    }
    Elf_Data* data = elf_getdata(section, nullptr);
    // A zero entry size gives no entries rather than a division by zero.
    const size_t count = header.sh_entsize != 0 ? header.sh_size / header.sh_entsize : 0;
    for (size_t i = 0; data != nullptr && i < count; ++i) {
      GElf_Sym symbol;
      if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr || symbol.st_value == 0) {
        continue;
      }
      const char* name = elf_strptr(elf, header.sh_link, symbol.st_name);
      if (name != nullptr && *name != '\0') {
        symbols.emplace(name, symbol.st_value);
      }
    }
  }
  if (elf != nullptr) {
    elf_end(elf);
  }
  close(fd);
  return symbols;
}

}  // namespace tessalo::writer
