#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Logs that a reader could not use a file, in one line: "<reader>: cannot load <path>: <fault>"
/// and "; <consequence>" when given. The fault is "missing" when nothing is there, "unreadable
/// (...)" when it may not be read, otherwise "damaged" with what is wrong (empty, a folder, or the
/// reader's own words in `detail`); text from the file is made printable. Each path is logged the
/// first time only, until forgetFileFaults(): a file that every new screen asks for fills one line.
void logFileFault(std::string_view reader, const std::string& path, std::string_view detail = {},
                  std::string_view consequence = {});

/// Logs the next fault of every file again (a new run: Director::reset calls it).
void forgetFileFaults();

} // namespace engine
