/* Globals placed where an ECU firmware keeps its EEPROM configuration, for a real linker map. */
#define EEPROM_VAR __attribute__((section(".eeprom"), used))

EEPROM_VAR unsigned short config_rpm_limit = 6000;
EEPROM_VAR unsigned char config_flags = 3;
EEPROM_VAR unsigned char config_table[16] = {1};
EEPROM_VAR unsigned long config_serial = 1;
EEPROM_VAR unsigned char cfg_complement_dummy = 1;

int main(void)
{
    return config_flags + config_table[1];
}
