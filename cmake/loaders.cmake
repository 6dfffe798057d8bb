# The image loaders that let other programs open ZO pictures: one for gdk-pixbuf (every GTK
# program, and the file managers that make thumbnails with it), one for imlib2 (feh, nsxiv),
# an ImageMagick 6 coder, a GIMP 2.10 plug-in and Qt image plugins (KDE's viewers and
# thumbnailer). Each is a shared library (the GIMP plug-in a program), a thin door over
# librorezivi's C interface (cmake/library.cmake), built only when its toolkit's development
# files are here: it carries none of the program, and exports only the entry points the
# toolkit looks for. Each loader is an install component of its own, and so a Debian package of
# its own named after it: rorezivi-gdk-pixbuf-loader, rorezivi-gimp-plugin,
# rorezivi-imagemagick-coder, rorezivi-imlib2-loader, rorezivi-qt5-image-plugin,
# rorezivi-qt6-image-plugin.
option(RZ_LOADERS "Build the image loaders for gdk-pixbuf, imlib2, ImageMagick, GIMP and Qt" ON)
# Every loader built, for the package build to ask for by one name.
add_custom_target(image_loaders)
# clang's sanitizer runtimes are not linked into shared objects, and the loaders run inside
# programs that carry none: the sanitized clang builds leave them out.
if(NOT RZ_LOADERS OR RZ_INTSAN OR RZ_FUZZ)
  return()
endif()
find_package(PkgConfig REQUIRED)
set(RZ_LOADER_LINK_OPTIONS -Wl,--exclude-libs,ALL -Wl,-z,defs)

# Links a loader, installed in `dir` below the prefix, with librorezivi, which it finds at run
# time beside the prefix's other libraries: its run path is that folder, relative to the
# loader's own, so that an install under any prefix finds its own library.
function(rz_loader_uses_library target dir)
  file(RELATIVE_PATH to_lib /${dir} /${CMAKE_INSTALL_LIBDIR})
  string(REGEX REPLACE "/$" "" to_lib "${to_lib}")
  target_link_libraries(${target} PRIVATE librorezivi)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_lib}")
endfunction()

# The folder a toolkit names for its plugins, below the install prefix: the part after /usr.
function(rz_below_usr dir out)
  string(REGEX REPLACE "^/usr/" "" rel "${dir}")
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

pkg_check_modules(GDK_PIXBUF IMPORTED_TARGET gdk-pixbuf-2.0)
if(GDK_PIXBUF_FOUND)
  pkg_get_variable(RZ_PIXBUF_MODULEDIR gdk-pixbuf-2.0 gdk_pixbuf_moduledir)
  pkg_get_variable(RZ_PIXBUF_QUERY gdk-pixbuf-2.0 gdk_pixbuf_query_loaders)
  add_library(pixbufloader-zo MODULE src/loaders/gdkpixbuf/zo_pixbuf_loader.cpp)
  set_target_properties(pixbufloader-zo PROPERTIES CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/loaders/gdk-pixbuf)
  target_link_libraries(pixbufloader-zo PRIVATE PkgConfig::GDK_PIXBUF)
  target_link_options(pixbufloader-zo PRIVATE ${RZ_LOADER_LINK_OPTIONS})
  add_dependencies(image_loaders pixbufloader-zo)
  rz_below_usr(${RZ_PIXBUF_MODULEDIR} RZ_PIXBUF_LOADER_DIR)
  rz_loader_uses_library(pixbufloader-zo ${RZ_PIXBUF_LOADER_DIR})
  install(TARGETS pixbufloader-zo LIBRARY DESTINATION ${RZ_PIXBUF_LOADER_DIR}
          COMPONENT rorezivi-gdk-pixbuf-loader)
  # A package's install is registered by the loader folder's own trigger (gdk-pixbuf's
  # package watches the folder, so the loader's package needs no script of its own); an
  # install straight into the system's folder registers itself.
  install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\" AND
       \"\${CMAKE_INSTALL_PREFIX}/${RZ_PIXBUF_LOADER_DIR}\" STREQUAL \"${RZ_PIXBUF_MODULEDIR}\")
      execute_process(COMMAND ${RZ_PIXBUF_QUERY} --update-cache)
    endif()" COMPONENT rorezivi-gdk-pixbuf-loader)
  rz_setup_prefix(rorezivi-gdk-pixbuf-loader RZ_LOADER_DIR ${RZ_PIXBUF_LOADER_DIR}
                  RZ_SYSTEM_DIR ${RZ_PIXBUF_MODULEDIR} RZ_QUERY ${RZ_PIXBUF_QUERY})
else()
  message(STATUS "No gdk-pixbuf loader: libgdk-pixbuf-2.0-dev is not installed")
endif()

# The imlib2 loader, for the viewers over imlib2 (feh, nsxiv, sxiv): zo.so in the loader
# folder imlib2 reads, below its library folder.
pkg_check_modules(IMLIB2 IMPORTED_TARGET imlib2)
if(IMLIB2_FOUND)
  pkg_get_variable(RZ_IMLIB2_LIBDIR imlib2 libdir)
  add_library(rorezivi-imlib2-zo MODULE src/loaders/imlib2/zo_imlib2_loader.cpp)
  set_target_properties(rorezivi-imlib2-zo PROPERTIES OUTPUT_NAME zo PREFIX ""
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/loaders/imlib2)
  target_link_libraries(rorezivi-imlib2-zo PRIVATE PkgConfig::IMLIB2)
  target_link_options(rorezivi-imlib2-zo PRIVATE ${RZ_LOADER_LINK_OPTIONS})
  add_dependencies(image_loaders rorezivi-imlib2-zo)
  rz_below_usr(${RZ_IMLIB2_LIBDIR}/imlib2/loaders RZ_IMLIB2_LOADER_DIR)
  rz_loader_uses_library(rorezivi-imlib2-zo ${RZ_IMLIB2_LOADER_DIR})
  install(TARGETS rorezivi-imlib2-zo LIBRARY DESTINATION ${RZ_IMLIB2_LOADER_DIR}
          COMPONENT rorezivi-imlib2-loader)
  rz_setup_prefix(rorezivi-imlib2-loader RZ_LOADER_DIR ${RZ_IMLIB2_LOADER_DIR}
                  RZ_SYSTEM_DIR ${RZ_IMLIB2_LIBDIR}/imlib2/loaders)
else()
  message(STATUS "No imlib2 loader: libimlib2-dev is not installed")
endif()

# The ImageMagick 6 coder module, for convert, identify and display: zo.so with the libtool
# file (zo.la) by which ImageMagick finds a module, in its coder folder, and its magic.
pkg_check_modules(MAGICKCORE IMPORTED_TARGET MagickCore)
if(MAGICKCORE_FOUND AND MAGICKCORE_VERSION VERSION_LESS 7)
  pkg_get_variable(RZ_MAGICK_LIBDIR MagickCore libdir)
  pkg_get_variable(RZ_MAGICK_LIBNAME MagickCore libname)
  string(REGEX MATCH "Q[0-9]+" RZ_MAGICK_QUANTUM "${RZ_MAGICK_LIBNAME}")
  file(GLOB RZ_MAGICK_CODERS LIST_DIRECTORIES true
       "${RZ_MAGICK_LIBDIR}/ImageMagick-${MAGICKCORE_VERSION}*/modules-${RZ_MAGICK_QUANTUM}/coders")
endif()
if(RZ_MAGICK_CODERS)
  list(GET RZ_MAGICK_CODERS 0 RZ_MAGICK_CODERS)
  set(dir ${CMAKE_BINARY_DIR}/loaders/imagemagick)
  # A program that finds a format by content through MagickCore (vips) asks only the coders
  # of the first folder holding ImageMagick's magick.la, its links followed: the build's
  # folder holds copies of the system's libtool files (which name the coders in their own
  # folder) beside ours, so that MAGICK_CODER_MODULE_PATH naming it finds them all.
  file(GLOB system_coders "${RZ_MAGICK_CODERS}/*.la")
  list(FILTER system_coders EXCLUDE REGEX "/zo\\.la$")
  file(COPY ${system_coders} DESTINATION ${dir})
  add_library(rorezivi-magick-zo MODULE src/loaders/imagemagick/zo_magick_coder.cpp)
  set_target_properties(rorezivi-magick-zo PROPERTIES OUTPUT_NAME zo PREFIX ""
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON LIBRARY_OUTPUT_DIRECTORY ${dir})
  target_link_libraries(rorezivi-magick-zo PRIVATE PkgConfig::MAGICKCORE)
  target_link_options(rorezivi-magick-zo PRIVATE ${RZ_LOADER_LINK_OPTIONS})
  add_dependencies(image_loaders rorezivi-magick-zo)
  rz_below_usr(${RZ_MAGICK_CODERS} RZ_MAGICK_CODER_DIR)
  rz_loader_uses_library(rorezivi-magick-zo ${RZ_MAGICK_CODER_DIR})
  file(WRITE ${dir}/zo.la "# The libtool file by which ImageMagick finds its coder zo.so.\n"
       "dlname='zo.so'\nlibrary_names='zo.so'\nold_library=''\ndependency_libs=''\n"
       "installed=yes\nshouldnotlink=yes\nlibdir='${CMAKE_INSTALL_PREFIX}/${RZ_MAGICK_CODER_DIR}'\n")
  install(TARGETS rorezivi-magick-zo LIBRARY DESTINATION ${RZ_MAGICK_CODER_DIR}
          COMPONENT rorezivi-imagemagick-coder)
  install(FILES ${dir}/zo.la DESTINATION ${RZ_MAGICK_CODER_DIR} COMPONENT rorezivi-imagemagick-coder)
  # The magic that finds the coder by content, in the folder of ImageMagick's version that it
  # searches for a magic.xml and that holds none of its own.
  get_filename_component(RZ_MAGICK_CONFIG "${RZ_MAGICK_CODERS}/../../config-${RZ_MAGICK_QUANTUM}" ABSOLUTE)
  rz_below_usr(${RZ_MAGICK_CONFIG} RZ_MAGICK_CONFIG_DIR)
  install(FILES data/imagemagick-magic.xml DESTINATION ${RZ_MAGICK_CONFIG_DIR} RENAME magic.xml
          COMPONENT rorezivi-imagemagick-coder)
  rz_setup_prefix(rorezivi-imagemagick-coder RZ_LOADER_DIR ${RZ_MAGICK_CODER_DIR}
                  RZ_SYSTEM_DIR ${RZ_MAGICK_CODERS} RZ_CONFIG_DIR ${RZ_MAGICK_CONFIG_DIR})
else()
  message(STATUS "No ImageMagick coder: libmagickcore-6.q16-dev is not installed")
endif()

# GraphicsMagick (gm) as Debian builds it loads no modules: a delegate entry has it run
# rorezivi-cli for a ZO picture, in a delegates.mgk of the rorezivi component (it needs the
# tool, and no library of gm's) in the share folder of gm's version, which gm reads before
# its own and which includes gm's own.
find_program(RZ_GM gm)
if(RZ_GM)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MAGICK_CONFIGURE_PATH ${RZ_GM} convert -list delegate
                  OUTPUT_VARIABLE gm_delegates ERROR_QUIET)
  string(REGEX MATCH "Path: ([^\n]*/(GraphicsMagick-[^/]*)/config/delegates\\.mgk)" found "${gm_delegates}")
endif()
if(RZ_GM AND found)
  install(CODE "set(RZ_PART graphicsmagick-delegate)
    set(RZ_CONFIG_DIR \"${CMAKE_INSTALL_DATADIR}/${CMAKE_MATCH_2}/config\")
    set(RZ_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(RZ_SYSTEM_DELEGATES \"${CMAKE_MATCH_1}\")
    set(RZ_TEMPLATE \"${CMAKE_SOURCE_DIR}/data/graphicsmagick-delegates.mgk.in\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/setup_prefix.cmake\")" COMPONENT rorezivi)
else()
  message(STATUS "No GraphicsMagick delegate: graphicsmagick is not installed")
endif()

# The GIMP 2.10 plug-in: a program of its own, in a folder of its own below GIMP's plug-ins.
pkg_check_modules(GIMP IMPORTED_TARGET gimp-2.0)
if(GIMP_FOUND AND GIMP_VERSION VERSION_LESS 2.99)
  pkg_get_variable(RZ_GIMP_LIBDIR gimp-2.0 gimplibdir)
  add_executable(file-zo src/loaders/gimp/zo_gimp_plugin.cpp)
  set_target_properties(file-zo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/loaders/gimp/file-zo)
  target_link_libraries(file-zo PRIVATE PkgConfig::GIMP)
  add_dependencies(image_loaders file-zo)
  rz_below_usr(${RZ_GIMP_LIBDIR}/plug-ins/file-zo RZ_GIMP_PLUGIN_DIR)
  rz_loader_uses_library(file-zo ${RZ_GIMP_PLUGIN_DIR})
  install(TARGETS file-zo RUNTIME DESTINATION ${RZ_GIMP_PLUGIN_DIR} COMPONENT rorezivi-gimp-plugin)
  rz_setup_prefix(rorezivi-gimp-plugin RZ_LOADER_DIR ${RZ_GIMP_PLUGIN_DIR}
                  RZ_SYSTEM_DIR ${RZ_GIMP_LIBDIR}/plug-ins/file-zo)
else()
  message(STATUS "No GIMP plug-in: libgimp2.0-dev is not installed")
endif()

# The Qt image plugins, for each Qt here (5 and 6), with a small reader for the tests.
# Both may be found in one build: neither makes the versionless Qt:: targets.
set(QT_NO_CREATE_VERSIONLESS_TARGETS ON)
foreach(qt 5 6)
  find_package(Qt${qt} COMPONENTS Gui QUIET)
  if(NOT Qt${qt}Gui_FOUND)
    message(STATUS "No Qt ${qt} image plugin: the Qt ${qt} development files are not installed")
    continue()
  endif()
  get_target_property(qmake Qt${qt}::qmake IMPORTED_LOCATION)
  execute_process(COMMAND ${qmake} -query QT_INSTALL_PLUGINS OUTPUT_VARIABLE plugins
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(target rorezivi-qt${qt}-zo)
  add_library(${target} MODULE src/loaders/qt/zo_image_plugin.cpp src/loaders/qt/zo_image_plugin.h)
  set_target_properties(${target} PROPERTIES AUTOMOC ON OUTPUT_NAME zo
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/loaders/qt${qt}/imageformats)
  target_link_libraries(${target} PRIVATE Qt${qt}::Gui)
  target_link_options(${target} PRIVATE ${RZ_LOADER_LINK_OPTIONS})
  add_dependencies(image_loaders ${target})
  rz_below_usr(${plugins} plugin_dir)
  rz_loader_uses_library(${target} ${plugin_dir}/imageformats)
  install(TARGETS ${target} LIBRARY DESTINATION ${plugin_dir}/imageformats
          COMPONENT rorezivi-qt${qt}-image-plugin)
  rz_setup_prefix(rorezivi-qt${qt}-image-plugin RZ_LOADER_DIR ${plugin_dir} RZ_SYSTEM_DIR ${plugins})
  add_executable(qt${qt}-read-image tools/qt_read_image.cpp)
  target_link_libraries(qt${qt}-read-image PRIVATE Qt${qt}::Gui)
endforeach()
