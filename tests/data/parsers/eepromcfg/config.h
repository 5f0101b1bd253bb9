/* Two structures and three globals, with tail_t shared by tail and beyond. */
struct cfg_t {
  uint16_t rpm;
  uint8_t mode;
  uint8_t steps[3];
};
struct tail_t {
  uint16_t last;
};
struct cfg_t config;
struct tail_t tail;
struct tail_t beyond;
