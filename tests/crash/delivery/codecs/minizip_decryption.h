#pragma once
// Decryption with the traditional zip cipher of minizip's own crypt.h, so that the
// tests check our encryption against an implementation that is not ours. (Debian
// builds minizip's reader without decryption, so it cannot do this by itself.)

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void MinizipDecrypt(const char* password, unsigned char* data, size_t size);

#ifdef __cplusplus
}
#endif
