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

# The npm package's program (scripts/build-web, into build/web/npm): librorezivi's C
# interface alone, compiled to an ES module with its WebAssembly embedded, for Node and
# browsers alike. It exports the rorezivi_* calls that work on bytes, and malloc and free
# for the buffers the module passes in; it opens no files and writes none. The browser has
# no cairo: its PDF device is the one that refuses every document, as on Windows (the
# module writes no files anyway).
file(GLOB RZ_ZOTEXT_SOURCES CONFIGURE_DEPENDS src/zotext/*.cpp)
add_library(rz_zotext STATIC ${RZ_ZOTEXT_SOURCES})
target_link_libraries(rz_zotext PUBLIC rz_offscreen)
add_library(rz_pdf STATIC src/platform/output/pdf/pdf.cpp src/platform/output/pdf/pdf_win32.cpp)
target_link_libraries(rz_pdf PUBLIC rz_output)

file(GLOB RZ_LIB_SOURCES CONFIGURE_DEPENDS src/lib/*.cpp)
add_executable(rorezivi-npm ${RZ_LIB_SOURCES})
set_target_properties(rorezivi-npm PROPERTIES OUTPUT_NAME rorezivi-core SUFFIX .mjs
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/npm/node_shim.js)
target_include_directories(rorezivi-npm PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(rorezivi-npm PRIVATE RZ_VERSION="${PROJECT_VERSION}")
target_link_libraries(rorezivi-npm PRIVATE rz_zotext rz_offscreen rz_pdf)
set(RZ_NPM_EXPORTS malloc free rorezivi_version rorezivi_version_major rorezivi_version_minor
  rorezivi_image_limits rorezivi_is_zo rorezivi_open_bytes rorezivi_close rorezivi_check
  rorezivi_describe rorezivi_image_size rorezivi_render)
list(TRANSFORM RZ_NPM_EXPORTS PREPEND _)
list(JOIN RZ_NPM_EXPORTS "," RZ_NPM_EXPORT_LIST)
target_link_options(rorezivi-npm PRIVATE
  # As the page: the program's static data must lie above 0x10000 (IS_INTRESOURCE).
  -sGLOBAL_BASE=1048576
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createRoreziviCore -sENVIRONMENT=web,worker,node
  -sSINGLE_FILE -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0
  --pre-js ${CMAKE_SOURCE_DIR}/web/npm/node_shim.js -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sEXPORTED_FUNCTIONS=[${RZ_NPM_EXPORT_LIST}] -sEXPORTED_RUNTIME_METHODS=[HEAPU8,UTF8ToString])
configure_file(web/npm/package.json.in ${CMAKE_BINARY_DIR}/npm/package.json @ONLY)
