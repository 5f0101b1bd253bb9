struct config_t {
  uint8_t w [2];
  uint16_t x[0x10];
  uint8_t big[70000];
