# Run by `cmake --install` for one install component (RZ_PART) once its files are in, so
# that an install into any prefix works alone: the prefix's file type, menu and icon
# databases made, the menu entry naming the viewer by its absolute path where PATH may not
# hold it, each loader made findable from a prefix its toolkit does not read (a loader
# cache, a loader folder), and the environment a user must set printed as shell lines. A
# staged install (DESTDIR, as the package build makes) only puts files in place: the
# system's triggers make the databases where the package is installed.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(root "$ENV{DESTDIR}${prefix}")
set(staged FALSE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  set(staged TRUE)
endif()
# The prefixes whose bin is on every PATH and whose share every desktop reads unasked.
set(on_paths FALSE)
if(prefix STREQUAL "/usr" OR prefix STREQUAL "/usr/local")
  set(on_paths TRUE)
endif()

function(rz_absolute dir out)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${prefix}/${dir}")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# Prints a line for the user on the install's standard output.
function(rz_tell line)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${line}")
endfunction()

# Runs a database tool over a folder of the prefix, when the tool is here.
function(rz_update tool)
  find_program(found ${tool} NO_CACHE)
  if(found)
    execute_process(COMMAND "${found}" ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET)
    if(NOT status EQUAL 0)
      message(WARNING "${tool} ${ARGN} failed (${status})")
    endif()
  else()
    rz_tell("# ${tool} is not installed: run it over ${prefix} after installing it")
  endif()
endfunction()

if(RZ_PART STREQUAL "rorezivi")
  rz_absolute("${RZ_BINDIR}" bindir)
  rz_absolute("${RZ_DATADIR}" datadir)
  set(data "$ENV{DESTDIR}${datadir}")
  # Outside the usual prefixes the menu entry names the viewer where it is: a desktop's
  # PATH seldom holds ~/.local/bin, and TryExec hides an entry whose program it misses.
  set(entry "${data}/applications/${RZ_APP_ID}.desktop")
  if(NOT on_paths AND EXISTS "${entry}")
    file(READ "${entry}" text)
    string(REGEX REPLACE "\nTryExec=rorezivi\n" "\nTryExec=${bindir}/rorezivi\n" text "${text}")
    string(REGEX REPLACE "\nExec=rorezivi " "\nExec=${bindir}/rorezivi " text "${text}")
    file(WRITE "${entry}" "${text}")
  endif()
  if(NOT staged)
    rz_update(update-mime-database "${data}/mime")
    if(EXISTS "${data}/applications")
      rz_update(update-desktop-database -q "${data}/applications")
    endif()
    # -t: a prefix's hicolor folder holds no index.theme of its own.
    rz_update(gtk-update-icon-cache -q -t -f "${data}/icons/hicolor")
    set(lines "")
    string(REPLACE ":" ";" path "$ENV{PATH}")
    if(NOT bindir IN_LIST path)
      list(APPEND lines "export PATH=\"${bindir}:$PATH\"")
    endif()
    set(home_data "$ENV{XDG_DATA_HOME}")
    if(home_data STREQUAL "")
      set(home_data "$ENV{HOME}/.local/share")
    endif()
    if(NOT on_paths AND NOT datadir STREQUAL home_data)
      list(APPEND lines "export XDG_DATA_DIRS=\"${datadir}:\${XDG_DATA_DIRS:-/usr/local/share:/usr/share}\"")
    endif()
    # libmagic reads /etc/magic and its own database unless MAGIC names more.
    if(EXISTS "${data}/file/rorezivi.mgc")
      list(APPEND lines "export MAGIC=\"${datadir}/file/rorezivi.mgc:/etc/magic:/usr/share/misc/magic\"")
    endif()
    if(lines)
      rz_tell("# For programs to find RoRezivi in ${prefix}, set in the session's environment (~/.profile):")
      foreach(line IN LISTS lines)
        rz_tell("${line}")
      endforeach()
    endif()
  endif()

elseif(RZ_PART STREQUAL "rorezivi-gdk-pixbuf-loader")
  # gdk-pixbuf reads one loader cache: outside its own folder the prefix gets a cache of the
  # system's loaders and ours, for GDK_PIXBUF_MODULE_FILE.
  rz_absolute("${RZ_LOADER_DIR}" loader_dir)
  if(NOT staged AND NOT loader_dir STREQUAL RZ_SYSTEM_DIR)
    get_filename_component(cache "${loader_dir}/../loaders.cache" ABSOLUTE)
    file(GLOB system_loaders "${RZ_SYSTEM_DIR}/*.so")
    execute_process(COMMAND "${RZ_QUERY}" ${system_loaders} "${loader_dir}/libpixbufloader-zo.so"
                    OUTPUT_FILE "${cache}" RESULT_VARIABLE status ERROR_QUIET)
    file(READ "${cache}" loaders)
    if(NOT status EQUAL 0)
      message(WARNING "${RZ_QUERY} failed (${status}): no loader cache in ${cache}")
    elseif(NOT loaders MATCHES "libpixbufloader-zo\\.so")
      # The query leaves out a loader it cannot load: here, without the prefix's librorezivi.
      message(WARNING "${RZ_QUERY} could not load ${loader_dir}/libpixbufloader-zo.so "
                      "(is librorezivi installed in ${prefix}?): the loader cache ${cache} lacks it")
    else()
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${cache}")
      rz_tell("# For GTK programs to open ZO pictures (install again when the system's loaders change):")
      rz_tell("export GDK_PIXBUF_MODULE_FILE=\"${cache}\"")
    endif()
  endif()

elseif(RZ_PART STREQUAL "rorezivi-imlib2-loader")
  # IMLIB2_LOADER_PATH replaces imlib2's own folder: the prefix's folder links the system's
  # loaders beside ours.
  rz_absolute("${RZ_LOADER_DIR}" loader_dir)
  if(NOT staged AND NOT loader_dir STREQUAL RZ_SYSTEM_DIR)
    file(GLOB system_loaders "${RZ_SYSTEM_DIR}/*.so")
    foreach(loader IN LISTS system_loaders)
      get_filename_component(name "${loader}" NAME)
      if(NOT name STREQUAL "zo.so")
        file(CREATE_LINK "${loader}" "${loader_dir}/${name}" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${loader_dir}/${name}")
      endif()
    endforeach()
    rz_tell("# For feh, nsxiv and sxiv to open ZO pictures:")
    rz_tell("export IMLIB2_LOADER_PATH=\"${loader_dir}\"")
  endif()

elseif(RZ_PART STREQUAL "rorezivi-imagemagick-coder")
  # MAGICK_CODER_MODULE_PATH takes the place of ImageMagick's own folder: both are named.
  # A program that finds a format by content through MagickCore (vips) asks only the coders
  # of the first folder holding ImageMagick's magick.la, its links followed: the prefix's
  # folder gets copies of the system's libtool files, which name the coders in their folder.
  rz_absolute("${RZ_LOADER_DIR}" coder_dir)
  if(NOT staged AND NOT coder_dir STREQUAL RZ_SYSTEM_DIR)
    rz_absolute("${RZ_CONFIG_DIR}" config_dir)
    file(GLOB system_coders "${RZ_SYSTEM_DIR}/*.la")
    foreach(coder IN LISTS system_coders)
      get_filename_component(name "${coder}" NAME)
      if(NOT name STREQUAL "zo.la")
        file(COPY "${coder}" DESTINATION "${coder_dir}")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${coder_dir}/${name}")
      endif()
    endforeach()
    rz_tell("# For ImageMagick (convert, identify, display) and vips to read ZO pictures")
    rz_tell("# (install again when the system's coders change):")
    rz_tell("export MAGICK_CODER_MODULE_PATH=\"${coder_dir}:${RZ_SYSTEM_DIR}\"")
    rz_tell("export MAGICK_CONFIGURE_PATH=\"${config_dir}\${MAGICK_CONFIGURE_PATH:+:\$MAGICK_CONFIGURE_PATH}\"")
  endif()

elseif(RZ_PART STREQUAL "graphicsmagick-delegate")
  # GraphicsMagick here loads no modules: its delegates.mgk in the prefix's share folder of
  # its version names the prefix's rorezivi-cli and includes the system's by a path relative
  # to it (gm reads an include below the including file's folder). Staged too: it is one of
  # the package's files.
  rz_absolute("${RZ_CONFIG_DIR}" config_dir)
  rz_absolute("${RZ_BINDIR}" bindir)
  file(RELATIVE_PATH SYSTEM_DELEGATES "${config_dir}" "${RZ_SYSTEM_DELEGATES}")
  set(CLI "${bindir}/rorezivi-cli")
  set(SECONDS 20)
  file(READ "${RZ_TEMPLATE}" text)
  string(CONFIGURE "${text}" text @ONLY)
  set(dest "$ENV{DESTDIR}${config_dir}/delegates.mgk")
  message(STATUS "Installing: ${dest}")
  file(WRITE "${dest}" "${text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dest}")
  if(NOT staged AND NOT prefix STREQUAL "/usr")
    rz_tell("# For GraphicsMagick (gm convert, gm identify) to read ZO pictures:")
    rz_tell("export MAGICK_CONFIGURE_PATH=\"${config_dir}\${MAGICK_CONFIGURE_PATH:+:\$MAGICK_CONFIGURE_PATH}\"")
  endif()

elseif(RZ_PART STREQUAL "rorezivi-gimp-plugin")
  # GIMP reads a user's plug-ins from the folders its preferences name, ~/.config's first.
  rz_absolute("${RZ_LOADER_DIR}" plugin_dir)
  if(NOT staged AND NOT plugin_dir STREQUAL RZ_SYSTEM_DIR)
    get_filename_component(plugins "${plugin_dir}" DIRECTORY)
    rz_tell("# For GIMP 2.10 to open ZO pictures, add ${plugins} to its plug-in folders")
    rz_tell("# (Edit > Preferences > Folders > Plug-ins), or link the plug-in's folder there:")
    rz_tell("#   ln -s \"${plugin_dir}\" ~/.config/GIMP/2.10/plug-ins/")
  endif()

elseif(RZ_PART MATCHES "^rorezivi-qt[0-9]+-image-plugin$")
  rz_absolute("${RZ_LOADER_DIR}" plugin_dir)
  if(NOT staged AND NOT plugin_dir STREQUAL RZ_SYSTEM_DIR)
    rz_tell("# For Qt programs to open ZO pictures:")
    rz_tell("export QT_PLUGIN_PATH=\"${plugin_dir}\${QT_PLUGIN_PATH:+:\$QT_PLUGIN_PATH}\"")
  endif()
endif()
cmake_policy(POP)
