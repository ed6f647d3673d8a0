# The Debian packages, made by `cpack -G DEB` in the build folder:
#
#   libchattranscript1     the shared library (component Library)
#   libchattranscript-dev  headers, link name, CMake package, pkg-config module, Designer plugin,
#                          API reference (cmake/Doc.cmake)
#   chat-demo              the program
#
# each with its copyright file and Debian changelog, their dependencies on shared libraries found
# by dpkg-shlibdeps. They are made when dpkg's tools are there.
find_program(CHAT_DPKG_DEB dpkg-deb)
find_program(CHAT_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(CHAT_FILE file)
if(NOT CHAT_DPKG_DEB OR NOT CHAT_DPKG_SHLIBDEPS OR NOT CHAT_FILE)
  message(STATUS "Debian packages: not made (cpack needs dpkg-deb, dpkg-shlibdeps and file: Debian packages dpkg-dev and file)")
  set(CHAT_PACKAGES OFF)
  return()
endif()
set(CHAT_PACKAGES ON)
set(CPACK_PACKAGE_NAME chat-transcript)
set(CPACK_PACKAGE_VENDOR "Chat transcript developers")
set(CPACK_PACKAGE_CONTACT "Chat transcript developers <chat-transcript@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE chat-transcript)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# Control files as dpkg-deb wants them: 0644, scripts 0755.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CHAT_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libchattranscript${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${CHAT_DEV_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME chat-demo)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION x11)
if(BUILD_SHARED_LIBS)
  set(CPACK_COMPONENTS_ALL Library Development Runtime)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Library)
  set(CPACK_COMPONENT_RUNTIME_DEPENDS Library)
  # The shlibs file that tells dpkg-shlibdeps which package a program linking the library needs
  # (CPack writes one for each package holding a library with a SONAME: the library package).
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # dpkg's ldconfig trigger rather than the scripts calling ldconfig that CPack writes.
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianLibraryScripts.cmake)
  # dpkg-shlibdeps runs in each package's folder and finds the library in the library package's
  # folder beside it; the dependency on that package is the one on the component.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ../Library/usr/${CMAKE_INSTALL_LIBDIR})
else()
  set(CPACK_COMPONENTS_ALL Development Runtime)
endif()

# A library compiled with Qt's private headers works with the Qt release it was built against
# alone: Qt's core library provides qt6-base-abi (= its version) for that.
set(chat_qt_private_users "")
foreach(layer IN LISTS CHAT_LAYERS)
  get_target_property(libraries ${layer} LINK_LIBRARIES)
  if(libraries MATCHES "Qt6::[A-Za-z]+Private")
    list(APPEND chat_qt_private_users ${layer})
  endif()
endforeach()
set(chat_qt_abi "")
if(chat_qt_private_users)
  set(chat_qt_abi "qt6-base-abi (= ${Qt6Core_VERSION})")
  list(JOIN chat_qt_private_users ", " users)
  message(STATUS "Packages: depend on ${chat_qt_abi} (Qt's private headers are used by ${users})")
endif()
if(BUILD_SHARED_LIBS)
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "${chat_qt_abi}")
  # The headers need Qt's development files.
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")
else()
  string(JOIN ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)" ${chat_qt_abi})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${chat_qt_abi}")
endif()
# The fonts the transcript is drawn with on a plain system, those of scripts/setup.sh (README.md,
# Fonts): one for each script, and no Latin Noto family, which would take over "Tahoma".
set(CHAT_FONT_PACKAGES fonts-dejavu-core fonts-noto-color-emoji fonts-noto-cjk fonts-lohit-deva
  fonts-tlwg-garuda-ttf fonts-noto-ui-core fonts-tibetan-machine fonts-sil-abyssinica)
list(JOIN CHAT_FONT_PACKAGES ", " CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS)

# Each description's first line is the package's summary; the lines after it stay within 80
# columns, as Debian's policy asks.
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "chat transcript control for Qt Widgets
TChatControl shows a conversation between two participants as speech
bubbles, word-wrapped, the newest at the bottom, and stays fast with a
million messages. Text of every script is shaped, wrapped and drawn as
measured.
.
This package holds the shared library.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "chat transcript control for Qt Widgets - development files
TChatControl shows a conversation between two participants as speech
bubbles, word-wrapped, the newest at the bottom, and stays fast with a
million messages.
.
This package holds the headers, the CMake package ChatTranscript, the
pkg-config module chattranscript, a Qt Designer plugin for the control and
the API reference.")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "chat transcript demo program
A window with a transcript of speech bubbles between two participants, an
input box for each and a button that fills the transcript with random
messages.")

# The copyright file and the changelog of each package, in its folder under /usr/share/doc.
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
    DESTINATION ${CHAT_INSTALL_DOCDIR}/${package} COMPONENT ${component})
  chat_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian ${CHAT_INSTALL_DOCDIR}/${package} ${component})
  # What lintian reports and why it is right for these packages (the file says).
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${package} COMPONENT ${component})
endforeach()

include(CPack)
