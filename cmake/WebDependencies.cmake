# The libraries of the web build, made by scripts/web-deps.sh into GLIMMER_WEB_PREFIX, under the
# target names the desktop build's find modules give. Static builds install no pkg-config files,
# and emscripten's -l flags would pick its own ports (which download), so every library goes by
# its full path.
set(GLIMMER_WEB_PREFIX "$ENV{HOME}/.cache/glimmer-fete/web/prefix" CACHE PATH
    "Folder scripts/web-deps.sh installed the web build's libraries in")
if(NOT EXISTS "${GLIMMER_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${GLIMMER_WEB_PREFIX}: run scripts/web.sh (or scripts/web-deps.sh)")
endif()

function(glimmer_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  list(TRANSFORM ARGN PREPEND "${GLIMMER_WEB_PREFIX}/lib/")
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${GLIMMER_WEB_PREFIX}/include;${GLIMMER_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

glimmer_web_library(PkgConfig::GLIMMER_SDL libSDL2_image.a libSDL2_mixer.a libSDL2.a)
glimmer_web_library(PkgConfig::GLIMMER_DEFLATE libdeflate.a)
glimmer_web_library(pugixml::pugixml libpugixml.a)
glimmer_web_library(ZLIB::ZLIB libz.a)
glimmer_web_library(nlohmann_json::nlohmann_json)
