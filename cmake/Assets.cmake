# Where the generated runtime assets live. Shared by every preset so that the
# asset set is built once per checkout, not once per build folder.
set(GLIMMER_ASSET_DIR "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "Generated runtime asset folder")
