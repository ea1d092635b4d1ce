#pragma once

#include <string>

/// A picture's file name from a printf pattern with one number ("hair_%d.png", 3).
std::string numberedPicture(const char* pattern, int n);
