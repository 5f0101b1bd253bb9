#pragma once

class wxColour;

// How far apart two colours read to the eye, as the common measure for readable text has it:
// relative luminance from the sRGB channels, and the ratio of two luminances (1 to 21).
class ColourContrast
{
public:
    static double relativeLuminance(const wxColour& colour);
    static double ratio(double firstLuminance, double secondLuminance);
    static double ratio(const wxColour& first, const wxColour& second);

private:
    ColourContrast() = delete;
};
