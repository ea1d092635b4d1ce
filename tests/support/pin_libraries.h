#pragma once

#include <dlfcn.h>
#include <link.h>

// The GL driver, D-Bus and X libraries keep some memory to the end of the process and are unloaded
// before the leak checker runs, which then cannot name (or be told to ignore) them. Holding one
// more reference to every library loaded so far keeps their names visible to lsan.supp.
inline void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && *info->dlpi_name)
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
