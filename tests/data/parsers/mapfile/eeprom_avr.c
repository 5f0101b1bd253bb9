/* A firmware-like program with EEPROM variables, for a real AVR linker map. */
#include <avr/eeprom.h>
#include <stdint.h>

uint16_t config_rpm_limit EEMEM = 6000;
uint8_t config_flags EEMEM = 3;
uint8_t config_table[16] EEMEM;
uint32_t config_serial EEMEM = 1;
uint8_t cfg_complement_dummy EEMEM;

volatile uint8_t sink;

int main(void)
{
    sink = eeprom_read_byte(&config_flags);
    sink += eeprom_read_byte(&config_table[3]);
    sink += (uint8_t)eeprom_read_word(&config_rpm_limit);
    sink += (uint8_t)eeprom_read_dword(&config_serial);
    sink += eeprom_read_byte(&cfg_complement_dummy);
    return 0;
}
