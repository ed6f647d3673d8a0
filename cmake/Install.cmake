# What `cmake --install` puts under the prefix, in two components:
#
#   Development  the layers' headers and static libraries, and the CMake package ChatTranscript
#                with the namespaced targets ChatTranscript::Text, ::Platform, ::Toolkit,
#                ::Common and ::ChatView (plus the Designer plugin, when it is built: designer/)
#   Runtime      the program chat-demo, its desktop entry and its icon
#
# and how CPack makes one Debian package of each (packaging/, README.md).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Installed headers keep the repository's layout, so that the include paths from the repository
# root (#include "chat_view/ChatControl.h") work unchanged under this folder.
set(CHAT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ChatTranscript)
set(CHAT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ChatTranscript)

set(chat_exported_layers text platform toolkit common chat_view)
set(chat_export_names Text Platform Toolkit Common ChatView)
foreach(layer export_name IN ZIP_LISTS chat_exported_layers chat_export_names)
  string(TOLOWER ${export_name} library_name)
  set_target_properties(${layer} PROPERTIES
    EXPORT_NAME ${export_name}
    # libplatform.a would be too plain a name in a shared library folder.
    OUTPUT_NAME chattranscript-${library_name})
  # A library built with the sanitizers needs their run-time libraries in every program that
  # links it.
  if(CHAT_SANITIZE)
    target_link_options(${layer} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
  get_target_property(layer_sources ${layer} SOURCES)
  list(FILTER layer_sources INCLUDE REGEX "\\.h$")
  install(FILES ${layer_sources} DESTINATION ${CHAT_INSTALL_INCLUDEDIR}/${layer} COMPONENT Development)
endforeach()

install(TARGETS ${chat_exported_layers} EXPORT ChatTranscriptTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CHAT_INSTALL_INCLUDEDIR})
install(EXPORT ChatTranscriptTargets
  NAMESPACE ChatTranscript::
  DESTINATION ${CHAT_INSTALL_CMAKEDIR}
  COMPONENT Development)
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

install(TARGETS chat-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/chat-demo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/chat-demo.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)

# Debian packages: chat-demo (the program) and chat-transcript-dev (the library), their
# dependencies on shared libraries found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME chat-transcript)
set(CPACK_PACKAGE_VENDOR "Chat transcript developers")
set(CPACK_PACKAGE_CONTACT "Chat transcript developers <chat-transcript@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://example.org/chat-transcript")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME chat-demo)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME chat-transcript-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The static libraries need Qt's development files to be linked; the fonts are what the
# transcript is drawn with on a plain system, those of scripts/setup.sh (README.md, Fonts): one
# for each script, and no Latin Noto family, which would take over "Tahoma".
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")
set(CHAT_FONT_PACKAGES fonts-dejavu-core fonts-noto-color-emoji fonts-noto-cjk fonts-lohit-deva
  fonts-tlwg-garuda-ttf fonts-noto-ui-core fonts-tibetan-machine fonts-sil-abyssinica)
list(JOIN CHAT_FONT_PACKAGES ", " CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS)
set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "Chat transcript demo")
# Each description's first line is the package's summary.
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Chat transcript demo program
A window with a transcript of speech bubbles between two participants, one input box for each
and a button that fills the transcript with random messages.")
set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "Chat transcript control, development files")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Chat transcript control for Qt Widgets, development files
Headers, static libraries and the CMake package ChatTranscript of the control TChatControl,
which shows a transcript of speech bubbles and stays fast with a million messages; and a
Qt Designer plugin for the control where the build had Designer's development files.")
include(CPack)
