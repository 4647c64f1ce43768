# The localised name tables: a C++ source generated from the UTF-8 texts in
# tables/ by generate_name_tables.py, part of the library.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB CATV5_NAME_TABLE_TEXTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tables/*.txt)
set(CATV5_NAME_TABLES_CPP ${CMAKE_CURRENT_BINARY_DIR}/generated/CC5NameTables.cpp)
add_custom_command(
  OUTPUT ${CATV5_NAME_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/generate_name_tables.py
          ${CMAKE_CURRENT_LIST_DIR}/tables ${CATV5_NAME_TABLES_CPP}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/generate_name_tables.py ${CATV5_NAME_TABLE_TEXTS}
  COMMENT "Generating the localised name tables"
  VERBATIM)
target_sources(catv5 PRIVATE ${CATV5_NAME_TABLES_CPP})
