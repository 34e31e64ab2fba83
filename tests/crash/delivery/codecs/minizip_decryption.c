#include "minizip_decryption.h"

#include <zlib.h>
/* crypt.h is plain C (it uses "register"), hence this file. */
#include <crypt.h>

void MinizipDecrypt(const char* password, unsigned char* data, size_t size) {
  /* crypt.h wants a table of unsigned long; zlib's entries may be narrower. */
  unsigned long table[256];
  const z_crc_t* zlibTable = get_crc_table();
  for (int i = 0; i < 256; ++i) {
    table[i] = zlibTable[i];
  }
  unsigned long keys[3];
  init_keys(password, keys, table);
  for (size_t i = 0; i < size; ++i) {
    int c = data[i];
    zdecode(keys, table, c);
    data[i] = (unsigned char)c;
  }
}
