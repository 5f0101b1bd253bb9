#pragma once

class STDataModelSerial;
class VORUDescriptor;
class VORUFileLogger;

// Puts the configuration pages into a packet log, so that a log starts with the configuration
// it was recorded under: every page of the descriptor's page list, in list order, cut into
// packets as the ECU delivers them. A page the image does not hold is skipped. It lives with
// the configuration image because the link's packet helpers sit below the image.
void logConfigPages(STDataModelSerial& image, VORUFileLogger& logger, const VORUDescriptor& descriptor);
