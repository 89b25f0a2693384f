#pragma once

#include <QtGlobal>

// Layouts are given in twips: 15 twips to a pixel at 96 dots per inch.
constexpr int TwipsPerPixel = 15;
constexpr int tw(int twips) { return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel; }
constexpr int tillTwips(int pixlar) { return pixlar * TwipsPerPixel; }
