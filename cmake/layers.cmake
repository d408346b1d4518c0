# One static library per layer, made of every .cpp file directly in its
# directory (subdirectories are separate targets). A layer without sources
# yet still exists, so the programs can name it.
set(ZORVA_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/zorva_empty.cpp)
if(NOT EXISTS ${ZORVA_EMPTY_SOURCE})
  file(WRITE ${ZORVA_EMPTY_SOURCE} "// Keeps a layer with no sources yet linkable.\n")
endif()

function(zorva_layer target dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${target} STATIC ${srcs} ${ZORVA_EMPTY_SOURCE})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()
