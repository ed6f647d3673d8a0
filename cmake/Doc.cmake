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
file(GLOB chat_doc_headers CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/chat_view/ChatControl.h ${PROJECT_SOURCE_DIR}/toolkit/*.h ${PROJECT_SOURCE_DIR}/common/*.h)
list(JOIN chat_doc_headers " " CHAT_DOC_HEADERS)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
add_custom_target(doc
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${CHAT_DOC_DIR}/html
  COMMAND ${DOXYGEN_EXECUTABLE} ${PROJECT_BINARY_DIR}/Doxyfile
  COMMAND ${CMAKE_COMMAND} -E echo "API reference: ${CHAT_DOC_DIR}/html/index.html"
  DEPENDS ${chat_doc_headers} ${PROJECT_SOURCE_DIR}/docs/api.md ${PROJECT_BINARY_DIR}/Doxyfile
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Making the API reference with Doxygen"
  VERBATIM)
