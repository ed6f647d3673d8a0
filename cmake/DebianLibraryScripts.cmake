# Run by CPack once the Debian packages are made (CPACK_POST_BUILD_SCRIPTS): CPack gives a package
# holding a library in /usr/lib maintainer scripts that call ldconfig; dpkg's ldconfig trigger
# (packaging/triggers, in the package's control files) does that work, so the library package is
# made again without those scripts.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME}_")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/library-package-tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS ${tree}/DEBIAN/triggers)
    message(FATAL_ERROR "${name} has no ldconfig trigger")
  endif()
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
