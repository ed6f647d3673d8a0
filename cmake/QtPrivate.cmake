# chat_qt_private_headers(MODULE VARIABLE): sets VARIABLE to whether Qt's private headers of
# MODULE (Core, Gui, Widgets) can be used. Qt's CMake files define the target Qt6::<MODULE>Private
# whether or not those headers are installed (Debian: qt6-base-private-dev), and a target that
# names include folders that do not exist stops any build that uses it; so the folders are looked
# for too.
function(chat_qt_private_headers module variable)
  set(usable OFF)
  if(TARGET Qt6::${module}Private)
    set(usable ON)
    get_target_property(folders Qt6::${module}Private INTERFACE_INCLUDE_DIRECTORIES)
    foreach(folder IN LISTS folders)
      if(NOT folder MATCHES "^\\$<" AND NOT IS_DIRECTORY "${folder}")
        set(usable OFF)
      endif()
    endforeach()
  endif()
  set(${variable} ${usable} PARENT_SCOPE)
endfunction()
