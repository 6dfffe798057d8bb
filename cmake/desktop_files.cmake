# What a desktop needs around the two programs, and where it is installed: the icons made
# from the program's own icon resource, the file type, the menu entry, the AppStream
# metainfo, the thumbnailer and the manual pages: all of it in the install component (and
# Debian package) rorezivi.
include(GNUInstallDirs)

set(RZ_APP_ID org.rorezivi.RoRezivi)
set(RZ_DOCUMENT_ICON image-x-zo)

# The icons: every size from the one design in src/resources, at build time.
add_executable(make-icons tools/make_icons.cpp tools/hand_icons.h tools/hand_icons.inc)
target_link_libraries(make-icons PRIVATE rz_program rz_output PNG::PNG)
set(RZ_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(RZ_ICON_FILES)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND RZ_ICON_FILES
    ${RZ_ICON_DIR}/hicolor/${size}x${size}/apps/${RZ_APP_ID}.png
    ${RZ_ICON_DIR}/hicolor/${size}x${size}/mimetypes/${RZ_DOCUMENT_ICON}.png)
endforeach()
list(APPEND RZ_ICON_FILES
  ${RZ_ICON_DIR}/hicolor/scalable/apps/${RZ_APP_ID}.svg
  ${RZ_ICON_DIR}/hicolor/scalable/mimetypes/${RZ_DOCUMENT_ICON}.svg)
add_custom_command(OUTPUT ${RZ_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:make-icons> ${RZ_ICON_DIR} ${RZ_APP_ID} ${RZ_DOCUMENT_ICON}
  DEPENDS make-icons
  COMMENT "Drawing the icons from the program's icon resource")

# The manual pages, with the version filled in, compressed as Debian keeps them.
set(RZ_MAN_FILES)
foreach(page rorezivi rorezivi-cli)
  configure_file(man/${page}.1.in ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/man/${page}.1 > ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1)
  list(APPEND RZ_MAN_FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()

# The menu entry, the metainfo and the file type are written in English; each catalogue
# po/LL.po adds its translations (Comment[LL]=, xml:lang="LL"), merged in by msgfmt one
# catalogue after another, so that a new po/LL.po is found without any other change.
find_program(RZ_MSGFMT msgfmt REQUIRED)
file(GLOB RZ_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
list(SORT RZ_CATALOGUES)
# msgfmt finds the rules of an XML file by its name: each step's file keeps the name, in a
# folder of its language.
function(rz_translated kind source output)
  get_filename_component(dir ${output} DIRECTORY)
  get_filename_component(name ${output} NAME)
  set(from ${source})
  set(steps)
  foreach(po ${RZ_CATALOGUES})
    get_filename_component(language ${po} NAME_WE)
    file(MAKE_DIRECTORY ${dir}/${language})
    list(APPEND steps COMMAND ${RZ_MSGFMT} --${kind} --template=${from} -l ${language}
         -o ${dir}/${language}/${name} ${po})
    set(from ${dir}/${language}/${name})
  endforeach()
  add_custom_command(OUTPUT ${output} ${steps} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${output}
    DEPENDS ${source} ${RZ_CATALOGUES} COMMENT "Translating ${output}")
endfunction()
set(RZ_DATA_DIR ${CMAKE_BINARY_DIR}/data)
configure_file(data/${RZ_APP_ID}.metainfo.xml.in ${RZ_DATA_DIR}/${RZ_APP_ID}.metainfo.xml.in @ONLY)
rz_translated(xml ${RZ_DATA_DIR}/${RZ_APP_ID}.metainfo.xml.in ${RZ_DATA_DIR}/${RZ_APP_ID}.metainfo.xml)
rz_translated(desktop ${CMAKE_SOURCE_DIR}/data/${RZ_APP_ID}.desktop.in ${RZ_DATA_DIR}/${RZ_APP_ID}.desktop)
rz_translated(xml ${CMAKE_SOURCE_DIR}/data/rorezivi-mime.xml ${RZ_DATA_DIR}/rorezivi.xml)
add_custom_target(desktop_files ALL DEPENDS ${RZ_ICON_FILES} ${RZ_MAN_FILES}
  ${RZ_DATA_DIR}/${RZ_APP_ID}.metainfo.xml ${RZ_DATA_DIR}/${RZ_APP_ID}.desktop ${RZ_DATA_DIR}/rorezivi.xml)

install(TARGETS rorezivi-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT rorezivi)
install(FILES ${RZ_DATA_DIR}/rorezivi.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT rorezivi)
# The file type for file(1) and libmagic, where Debian has a package keep its own magic:
# the text as share/file/<package> and its compiled form beside it as <package>.mgc.
# libmagic's default path holds only /etc/magic (the administrator's, a conffile of
# libmagic1) and libmagic-mgc's database, so a program reads this one by MAGIC or file -m.
find_program(RZ_FILE_COMMAND file)
if(RZ_FILE_COMMAND)
  set(RZ_MAGIC_DIR ${CMAKE_BINARY_DIR}/magic)
  configure_file(data/rorezivi.magic ${RZ_MAGIC_DIR}/rorezivi COPYONLY)
  add_custom_command(OUTPUT ${RZ_MAGIC_DIR}/rorezivi.mgc
    COMMAND ${RZ_FILE_COMMAND} -C -m rorezivi WORKING_DIRECTORY ${RZ_MAGIC_DIR}
    DEPENDS ${RZ_MAGIC_DIR}/rorezivi COMMENT "Compiling the magic of ZO pictures")
  add_custom_target(magic ALL DEPENDS ${RZ_MAGIC_DIR}/rorezivi.mgc)
  add_dependencies(desktop_files magic)
  install(FILES ${RZ_MAGIC_DIR}/rorezivi ${RZ_MAGIC_DIR}/rorezivi.mgc
          DESTINATION ${CMAKE_INSTALL_DATADIR}/file COMPONENT rorezivi)
else()
  message(STATUS "No compiled magic of ZO pictures: file(1) is not installed")
endif()
# The thumbnailer entry names the tool by its absolute path under the prefix given at
# install time, so that a file manager finds it wherever it went, whatever its PATH.
install(CODE "
  set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${bindir}\")
    set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
  endif()
  file(READ \"${CMAKE_SOURCE_DIR}/data/rorezivi.thumbnailer.in\" entry)
  string(REPLACE \"@BINDIR@\" \"\${bindir}\" entry \"\${entry}\")
  set(dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/thumbnailers/rorezivi.thumbnailer\")
  message(STATUS \"Installing: \${dest}\")
  file(WRITE \"\${dest}\" \"\${entry}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${dest}\")" COMPONENT rorezivi)
install(DIRECTORY ${RZ_ICON_DIR}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        COMPONENT rorezivi FILES_MATCHING PATTERN "*/mimetypes/*")
install(FILES ${CMAKE_BINARY_DIR}/man/rorezivi-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT rorezivi)
# Shell completion of rorezivi-cli, each where its shell looks: bash-completion's
# completions folder (loaded on demand by the command's name), zsh's vendor completions and
# fish's vendor completions.
install(FILES data/completion/rorezivi-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rorezivi-cli
        COMPONENT rorezivi)
install(FILES data/completion/_rorezivi-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
        COMPONENT rorezivi)
install(FILES data/completion/rorezivi-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT rorezivi)
# The viewer and what only it uses: the menu entry, its icon, its manual and metainfo.
if(TARGET rorezivi)
  install(TARGETS rorezivi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT rorezivi)
  install(FILES ${RZ_DATA_DIR}/${RZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT rorezivi)
  install(FILES ${RZ_DATA_DIR}/${RZ_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT rorezivi)
  install(DIRECTORY ${RZ_ICON_DIR}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
          COMPONENT rorezivi FILES_MATCHING PATTERN "*/apps/*")
  install(FILES ${CMAKE_BINARY_DIR}/man/rorezivi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT rorezivi)
endif()

# rz_setup_prefix(COMPONENT [NAME VALUE]...): after the component's files, cmake --install
# runs cmake/setup_prefix.cmake for it with those values, making an install into any prefix
# work alone (databases, absolute paths, loader caches, the environment to set).
function(rz_setup_prefix part)
  set(code "set(RZ_PART \"${part}\")\n")
  while(ARGN)
    list(POP_FRONT ARGN name value)
    string(APPEND code "set(${name} \"${value}\")\n")
  endwhile()
  string(APPEND code "include(\"${CMAKE_SOURCE_DIR}/cmake/setup_prefix.cmake\")\n")
  install(CODE "${code}" COMPONENT ${part})
endfunction()
rz_setup_prefix(rorezivi RZ_BINDIR "${CMAKE_INSTALL_BINDIR}" RZ_DATADIR "${CMAKE_INSTALL_DATADIR}"
                RZ_APP_ID ${RZ_APP_ID})
