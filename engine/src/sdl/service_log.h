#pragma once

// One place where the backend writes its log lines, so they reach the engine's log and its sinks.
namespace engine::detail {
void serviceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
