# The stroke font's glyph tables, generated from Debian's public-domain Hershey fonts
# (hershey-fonts-data) by glyph_gen into the including project's build folder. Sets
# TOLVEX_GLYPH_DATA to the generated source.
set(HERSHEY_FONT_DIR /usr/share/hershey-fonts CACHE PATH "Folder of the Hershey .jhf font files")
set(HERSHEY_FONT_FILES rowmans cyrillic japanese markers symbolic)
list(TRANSFORM HERSHEY_FONT_FILES PREPEND ${HERSHEY_FONT_DIR}/)
list(TRANSFORM HERSHEY_FONT_FILES APPEND .jhf)
foreach(font_file ${HERSHEY_FONT_FILES})
  if(NOT EXISTS ${font_file})
    message(FATAL_ERROR "${font_file} is missing: install hershey-fonts-data (scripts/setup-debian.sh)")
  endif()
endforeach()
add_executable(glyph_gen
  ${CMAKE_CURRENT_LIST_DIR}/tools/glyph_gen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tools/glyph_sets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tools/glyph_shapes.cpp)
set_target_properties(glyph_gen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set(TOLVEX_GLYPH_DATA ${CMAKE_CURRENT_BINARY_DIR}/glyph_data.cpp)
add_custom_command(
  OUTPUT ${TOLVEX_GLYPH_DATA}
  COMMAND glyph_gen ${HERSHEY_FONT_DIR} ${TOLVEX_GLYPH_DATA}
  DEPENDS glyph_gen ${HERSHEY_FONT_FILES}
  COMMENT "Generating the stroke font's glyph tables"
  VERBATIM)
