# What `cmake --install` puts under the prefix, in three components:
#
#   Library      the shared library libchattranscript.so.<major> (with BUILD_SHARED_LIBS)
#   Development  the public headers (below), the library's link name (or the layers' static libraries), the
#                CMake package ChatTranscript with the target ChatTranscript::ChatTranscript
#                (and ::ChatView, ::Toolkit, ::Common, ::Platform, ::Text naming the same), the
#                pkg-config module chattranscript, and the Designer plugin when it is built
#                (designer/)
#   Runtime      the program chat-demo, its manual page, desktop entry, icons and AppStream
#                metainfo
#
# and how CPack makes one Debian package of each (packaging/, README.md). The libraries go to
# the multiarch folder (lib/x86_64-linux-gnu) under the prefix /usr, as Debian's do.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed headers keep the repository's layout, so that the include paths from the repository
# root (#include "chat_view/ChatControl.h") work unchanged under this folder.
set(CHAT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ChatTranscript)
set(CHAT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ChatTranscript)
set(CHAT_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc)
# The Debian package of the development files, whose documentation folder holds the API
# reference (cmake/Doc.cmake) with or without the packages.
set(CHAT_DEV_PACKAGE libchattranscript-dev)

# The layers (cmake/Library.cmake): chat_view is ChatTranscript::ChatView and
# libchattranscript-chatview.a where they are installed (static builds).
foreach(layer IN LISTS CHAT_LAYERS)
  string(REPLACE "_" ";" words ${layer})
  set(export_name "")
  foreach(word IN LISTS words)
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND export_name ${first}${rest})
  endforeach()
  string(TOLOWER ${export_name} library_name)
  set_target_properties(${layer} PROPERTIES
    EXPORT_NAME ${export_name}
    # libplatform.a would be too plain a name in a shared library folder.
    OUTPUT_NAME chattranscript-${library_name})
endforeach()

# The installed headers: the control's header, and the headers of the class library's controls
# that the Designer plugin offers (the code uic makes of a form that uses them includes them),
# with every header of the project that they include in turn, and nothing else. Each is found by
# its #include lines, so a header a public one comes to include is installed with it. None of
# them may reach the platform layer or the text engine: their Windows-style names (UINT, RECT,
# RGB, DrawTextW, ...) would enter the global namespace of every program that uses the control.
set(CHAT_PUBLIC_HEADER_ROOTS
  chat_view/ChatControl.h toolkit/TPanel.h toolkit/TEdit.h toolkit/TLabeledEdit.h toolkit/TButton.h)
set(CHAT_PUBLIC_HEADERS "")
set(queue ${CHAT_PUBLIC_HEADER_ROOTS})
while(queue)
  list(POP_FRONT queue header)
  if(header IN_LIST CHAT_PUBLIC_HEADERS)
    continue()
  endif()
  if(header MATCHES "^(platform|text)/")
    message(FATAL_ERROR "the installed headers include ${header}: the platform's and the text engine's "
      "headers are not part of the interface (installed: ${CHAT_PUBLIC_HEADERS})")
  endif()
  list(APPEND CHAT_PUBLIC_HEADERS ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND queue ${included})
  endforeach()
endwhile()
list(SORT CHAT_PUBLIC_HEADERS)
foreach(header IN LISTS CHAT_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CHAT_INSTALL_INCLUDEDIR}/${folder} COMPONENT Development)
endforeach()
# A library built with the sanitizers needs their run-time libraries in every program that links it.
if(CHAT_SANITIZE)
  target_link_options(chattranscript INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

if(BUILD_SHARED_LIBS)
  set(chat_installed_targets chattranscript)
else()
  set(chat_installed_targets chattranscript ${CHAT_LAYERS})
endif()
install(TARGETS ${chat_installed_targets} EXPORT ChatTranscriptTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Library NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CHAT_INSTALL_INCLUDEDIR})
install(EXPORT ChatTranscriptTargets
  NAMESPACE ChatTranscript::
  DESTINATION ${CHAT_INSTALL_CMAKEDIR}
  COMPONENT Development)
set(CHAT_PACKAGE_SHARED ${BUILD_SHARED_LIBS})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ChatTranscriptConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ChatTranscriptConfig.cmake
  INSTALL_DESTINATION ${CHAT_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ChatTranscriptConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/ChatTranscriptConfig.cmake
    ${PROJECT_BINARY_DIR}/ChatTranscriptConfigVersion.cmake
  DESTINATION ${CHAT_INSTALL_CMAKEDIR}
  COMPONENT Development)

# The pkg-config module: its prefix is found from where the file is, so that the install can be
# moved (cmake --install --prefix, a package's root).
file(RELATIVE_PATH CHAT_PC_PREFIX_FROM_PCFILEDIR /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" CHAT_PC_PREFIX_FROM_PCFILEDIR "${CHAT_PC_PREFIX_FROM_PCFILEDIR}")
if(BUILD_SHARED_LIBS)
  set(CHAT_PC_LIBS "-lchattranscript")
  set(CHAT_PC_CFLAGS "")
else()
  set(CHAT_PC_LIBS "")
  foreach(layer IN LISTS CHAT_LAYERS)
    get_target_property(name ${layer} OUTPUT_NAME)
    string(APPEND CHAT_PC_LIBS " -l${name}")
  endforeach()
  string(STRIP "${CHAT_PC_LIBS}" CHAT_PC_LIBS)
  set(CHAT_PC_CFLAGS " -DCHAT_STATIC_LIBRARY")
endif()
if(CHAT_SANITIZE)
  string(APPEND CHAT_PC_LIBS " -fsanitize=address,undefined")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/chattranscript.pc.in ${PROJECT_BINARY_DIR}/chattranscript.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/chattranscript.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

install(TARGETS chat-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/chat-demo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/chat-demo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
# The icon as PNG beside the SVG, for desktops and toolkits without an SVG renderer
# (packaging/icons, made from the SVG by scripts/icons.sh).
set(CHAT_ICON_SIZES 16 32 48 64 128 256)
foreach(size IN LISTS CHAT_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/chat-demo-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME chat-demo.png COMPONENT Runtime)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/org.example.chat_demo.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)

# The manual page and the Debian changelog, compressed as Debian's packages keep them (gzip -9n:
# no name or time stamp in the file, so the packages are the same from one build to the next).
find_program(CHAT_GZIP gzip)
function(chat_gzip source destination component)
  get_filename_component(name ${source} NAME)
  set(output ${PROJECT_BINARY_DIR}/packaging/${component}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/${component}
    COMMAND ${CHAT_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  string(MAKE_C_IDENTIFIER "${component}_${name}" target)
  add_custom_target(chat_gzip_${target} ALL DEPENDS ${output})
  install(FILES ${output} DESTINATION ${destination} COMPONENT ${component})
endfunction()
chat_gzip(${PROJECT_SOURCE_DIR}/packaging/chat-demo.1 ${CMAKE_INSTALL_MANDIR}/man1 Runtime)

include(cmake/Package.cmake)
