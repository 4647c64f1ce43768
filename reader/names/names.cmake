# The localised name tables: reader/names/CC5NameTables.cpp is generated from the
# UTF-8 texts in tables/ by generate_name_tables.py and checked in. Every build
# runs the generator again and stops when its output differs from the checked-in
# file, so the library always holds exactly what the texts say.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB CATV5_NAME_TABLE_TEXTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tables/*.txt)
set(CATV5_NAME_TABLES_CPP ${CMAKE_CURRENT_LIST_DIR}/CC5NameTables.cpp)
set(CATV5_NAME_TABLES_REGENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated/CC5NameTables.cpp)
set(CATV5_NAME_TABLES_STAMP ${CMAKE_CURRENT_BINARY_DIR}/generated/CC5NameTables.checked)
add_custom_command(
  OUTPUT ${CATV5_NAME_TABLES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/generate_name_tables.py
          ${CMAKE_CURRENT_LIST_DIR}/tables ${CATV5_NAME_TABLES_REGENERATED}
  COMMAND ${CMAKE_COMMAND} -E compare_files ${CATV5_NAME_TABLES_REGENERATED} ${CATV5_NAME_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E touch ${CATV5_NAME_TABLES_STAMP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate_name_tables.py ${CATV5_NAME_TABLE_TEXTS} ${CATV5_NAME_TABLES_CPP}
  COMMENT "Checking reader/names/CC5NameTables.cpp against its generator (on a difference run: reader/names/generate_name_tables.py reader/names/tables reader/names/CC5NameTables.cpp)"
  VERBATIM)
add_custom_target(catv5_name_tables_check DEPENDS ${CATV5_NAME_TABLES_STAMP})
add_dependencies(catv5_objects catv5_name_tables_check)
