# The library programs link: chattranscript, the target ChatTranscript::ChatTranscript of the
# installed CMake package and the pkg-config module chattranscript.
#
# Shared (BUILD_SHARED_LIBS, the default): libchattranscript.so.<major> made of the static
# libraries of the layers platform, toolkit, common and chat_view, each compiled as position-
# independent code with its symbols hidden; what it exports is marked CHAT_EXPORT
# (toolkit/Export.h). One library rather than one per layer: the layers are one interface to its
# users (the control's header reaches down to platform/), a program loads and relocates one file,
# and the layers below the interface (platform/, and the text engine under it) need no marks of
# their own, as nothing outside the library calls them. Each layer's tests still link that layer's
# static library alone.
#
# Static: an interface library over the layers' static libraries, which are installed.

# chat_layers_of(VARIABLE TARGET...): the project's static libraries that the TARGETs are or link,
# directly or through one another, the upper ones first: the layers, whichever there are.
function(chat_layers_of variable)
  set(layers "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    if(target IN_LIST layers OR NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    list(APPEND layers ${target})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${variable} ${layers} PARENT_SCOPE)
endfunction()
chat_layers_of(CHAT_LAYERS chat_view common)

if(BUILD_SHARED_LIBS)
  add_library(chattranscript SHARED)
  # The layers' object files, every one of them: the interface is spread over all of them. The
  # layers' own libraries are linked too, for what they link in turn (Qt and the like); their
  # object files are all in already, so nothing more is taken from them.
  foreach(layer IN LISTS CHAT_LAYERS)
    target_sources(chattranscript PRIVATE $<TARGET_OBJECTS:${layer}>)
  endforeach()
  target_link_libraries(chattranscript PRIVATE ${CHAT_LAYERS})
  target_link_libraries(chattranscript PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  target_include_directories(chattranscript PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  # Every symbol the layers use is found when the library is linked, not by the program (but for
  # the sanitizers' run-time functions, which clang leaves to the program).
  if(NOT CHAT_SANITIZE AND NOT CHAT_FUZZ)
    target_link_options(chattranscript PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(chattranscript PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  foreach(layer IN ITEMS toolkit common chat_view)
    target_compile_definitions(${layer} PRIVATE CHAT_BUILDING_LIBRARY)
  endforeach()
else()
  add_library(chattranscript INTERFACE)
  target_link_libraries(chattranscript INTERFACE chat_view common toolkit)
  # What uses the static libraries sees empty export marks.
  target_compile_definitions(toolkit PUBLIC CHAT_STATIC_LIBRARY)
endif()
set_target_properties(chattranscript PROPERTIES EXPORT_NAME ChatTranscript)
