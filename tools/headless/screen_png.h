// The screen picture as a PNG file, each pixel in the colour of the palette it was drawn for.
#pragma once

#include <string>

class Image;
class Palette;

bool writeScreenPng(const std::string& path, const Image& screen, const Palette& palette);
