# The API reference: `cmake --build build --target doc` makes build/doc/html/index.html from the
# comments of the installed interface's headers (docs/Doxyfile.in), with Debian's doxygen. Any
# fault Doxygen finds in the comments fails the target (scripts/test.sh builds it).
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "API reference: not made (it needs doxygen, Debian package doxygen)")
  return()
endif()
set(CHAT_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
set(CHAT_DOC_WARN_AS_ERROR FAIL_ON_WARNINGS)
# The installed headers (cmake/Install.cmake), but for the control's own helpers in chat_view/,
# which its header needs whole but which are no part of its interface (namespace chat_view).
set(chat_doc_headers "")
foreach(header IN LISTS CHAT_PUBLIC_HEADERS)
  if(header STREQUAL "chat_view/ChatControl.h" OR NOT header MATCHES "^chat_view/")
    list(APPEND chat_doc_headers ${PROJECT_SOURCE_DIR}/${header})
  endif()
endforeach()
list(JOIN chat_doc_headers " " CHAT_DOC_HEADERS)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
add_custom_target(doc
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CHAT_DOC_DIR}/html
  COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -E echo "API reference: ${CHAT_DOC_DIR}/html/index.html"
  DEPENDS ${chat_doc_headers} ${PROJECT_SOURCE_DIR}/docs/api.md ${PROJECT_SOURCE_DIR}/docs/header.html ${PROJECT_BINARY_DIR}/Doxyfile
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Making the API reference with Doxygen"
  VERBATIM)

# The development files include the reference, in their package's documentation folder
# (share/doc/${CHAT_DEV_PACKAGE}/html): the install makes it first. Its pages use no scripts
# (docs/header.html), so the scripts Doxygen writes beside them are left out.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${PROJECT_BINARY_DIR}\" --target doc
    RESULT_VARIABLE chat_doc_result OUTPUT_QUIET)
  if(chat_doc_result)
    message(FATAL_ERROR \"making the API reference failed (cmake --build ${PROJECT_BINARY_DIR} --target doc)\")
  endif()" COMPONENT Development)
install(DIRECTORY ${CHAT_DOC_DIR}/html DESTINATION ${CHAT_INSTALL_DOCDIR}/${CHAT_DEV_PACKAGE}
  COMPONENT Development PATTERN "*.js" EXCLUDE)
# Registered with doc-base, so that documentation browsers list it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${CHAT_DEV_PACKAGE}.doc-base
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base RENAME ${CHAT_DEV_PACKAGE} COMPONENT Development)
