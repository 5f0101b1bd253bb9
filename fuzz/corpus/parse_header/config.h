/*
 * Sample structs mixing unsigned fields of several widths with other types, comments and arrays,
 * one zero-length.
 */
#include <stdint.h>
uint8_t outside;
struct config_t {
  uint8_t a; // first
  int16_t skipped;
  uint16_t b; /* two */
  // uint8_t commented;
  uint32_t c[2];
  uint8_t m[2][3];
};
struct config_ext_t {
	uint8_t one[1];
	uint8_t none[0];
	uint8_t t[12];
};
  struct config_shared_t {
  uint8_t a;
  unsigned char u;
};
