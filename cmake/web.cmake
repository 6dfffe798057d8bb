# The web page's program (scripts/build-web): the window services' back end for the page,
# and the page's entry, compiled to rorezivi.js and rorezivi.wasm.
file(GLOB RZ_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS src/platform/backends/web/*.cpp)
add_library(rz_platform_web STATIC ${RZ_WEB_BACKEND_SOURCES})
target_link_libraries(rz_platform_web PUBLIC rz_user)

file(GLOB RZ_WEB_SOURCES CONFIGURE_DEPENDS src/web/*.cpp)
add_executable(rorezivi-web ${RZ_WEB_SOURCES})
set_target_properties(rorezivi-web PROPERTIES OUTPUT_NAME rorezivi)
target_link_libraries(rorezivi-web PRIVATE rz_program rz_offscreen rz_platform_web)
target_link_options(rorezivi-web PRIVATE
  # The program tells resource names from numbers by their value (IS_INTRESOURCE): its
  # static data must lie above 0x10000.
  -sGLOBAL_BASE=1048576
  # The message loops of dialogs and boxes wait for the person inside the program's calls.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
  -sMODULARIZE -sEXPORT_NAME=createRorezivi -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV])

# The page's icons (favicon, the manifest's icons) from the program's icon resource, by
# the desktop's icon tool compiled for node, which writes them into the folder it is given.
add_executable(rorezivi-web-icons tools/make_icons.cpp)
target_include_directories(rorezivi-web-icons PRIVATE tools)
target_link_libraries(rorezivi-web-icons PRIVATE rz_program rz_output PNG::PNG)
target_link_options(rorezivi-web-icons PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sGLOBAL_BASE=1048576
  -sALLOW_MEMORY_GROWTH -sWASM_ASYNC_COMPILATION=0)
