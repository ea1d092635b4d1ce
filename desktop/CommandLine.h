#pragma once

#include "GameSession.h"
#include "platform/GoogleAnalyticsUrl.h"

#include <cstdio>
#include <optional>
#include <string>

/// What the desktop program was asked to do.
struct CommandLine {
    GameOptions game;
    AnalyticsConfig analytics = analyticsConfig(); // the build's settings, unless a flag says
    std::string script;
    std::string logFile;
    std::string traceFile;
    bool openViewer = true;
    bool drawEveryFrame = false;
    bool help = false;
};

/// Reads the program's arguments; nothing, with the reason on stderr, when one is wrong.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv);

/// The options, for --help and after a wrong one.
void printUsage(std::FILE* out);

/// Why the asset folder the game would read cannot be the game's (missing, or without its
/// first picture); empty when it looks right.
std::string assetFolderProblem(const engine::HostOptions& host);
