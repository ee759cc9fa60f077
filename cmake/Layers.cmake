# tarvel_layer(TARGET FOLDER): TARGET, built from FOLDER, includes "FOLDER/X.h" and the headers of
# the folders cmake/layers.txt lets FOLDER use, and nothing else of the tree. Its include root is a
# folder in the build tree holding a link to each of those source folders, so an include keeps its
# "record/X.h" form and an include of any other layer finds no file.
file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/layers.txt" TARVEL_LAYER_LINES REGEX "^[a-z]+:")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/cmake/layers.txt")

function(tarvel_layer target folder)
  set(uses "")
  set(found FALSE)
  foreach(line IN LISTS TARVEL_LAYER_LINES)
    if(line MATCHES "^([a-z]+):(.*)$" AND CMAKE_MATCH_1 STREQUAL folder)
      string(STRIP "${CMAKE_MATCH_2}" below)
      if(below)
        string(REGEX REPLACE "[ \t]+" ";" uses "${below}")
      endif()
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "cmake/layers.txt has no line for the folder '${folder}' of ${target}")
  endif()
  # Made afresh at every configure, so that a folder taken out of a line loses its link.
  set(root "${PROJECT_BINARY_DIR}/include-roots/${folder}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(used IN ITEMS ${folder} ${uses})
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${used}" "${root}/${used}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
endfunction()
