/*
 * Turns a pattern and a number into a picture's file name.
 */
#include "PictureNames.h"

#include <cstdio>

std::string numberedPicture(const char* pattern, int n) {
    char name[64];
    // The pattern must take exactly one int; a name longer than 63 characters is cut short.
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}
