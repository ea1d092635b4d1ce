#pragma once

/// From here on, a std::terminate (an exception nobody caught) first writes a log line with the
/// exception's text, so that the --log file and the trace say why the run ended, then ends the
/// program as before.
void logTerminations();
