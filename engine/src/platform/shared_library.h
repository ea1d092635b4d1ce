#pragma once

// Libraries the engine opens when it first needs them, not at process start: the sound mixer, the
// HTTP client, the reader of pictures other than the game's PNGs. Each drags in dozens of others
// (codecs, TLS, Kerberos...), whose loading and whose symbols in the process's global scope (which
// every later library's relocations search, the GL driver's among them) slowed the start.
#include <initializer_list>
#include <string>

namespace engine {

/// Opens the first of `names` that loads (RTLD_LOCAL: its symbols stay its own) into `handle`;
/// false, with a log line naming `what`, when none does. It stays loaded until the process ends.
bool openLibrary(const char* what, std::initializer_list<const char*> names, void*& handle);
/// The function `name` of an opened library, or null.
void* librarySymbol(void* handle, const char* name);

} // namespace engine
