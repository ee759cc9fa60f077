# Run by cpack after it staged the installation (CPACK_PRE_BUILD_SCRIPTS): the package puts the
# programs in /usr/games, where Debian keeps games, while an install under a prefix keeps them in
# bin/, which a per-user prefix such as ~/.local has on the PATH. tarvel-tool finds its Qt half
# at ../libexec/tarvel-go/ from either folder.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program tarvel-go tarvel-tool)
  file(RENAME "${usr}/bin/${program}" "${usr}/games/${program}")
endforeach()
file(GLOB left "${usr}/bin/*")
if(left)
  message(FATAL_ERROR "stage-games: ${usr}/bin holds more than the programs: ${left}")
endif()
file(REMOVE_RECURSE "${usr}/bin")
