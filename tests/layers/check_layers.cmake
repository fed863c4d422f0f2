# Fails when a source file includes a layer above its own. Layers include downward only:
# engine <- rules <- data <- services <- ui/puzzle <- screens <- app. Checked here: the rules reach nothing but
# themselves, the engine nothing of the game, the data layer no services, interface, board, scene or program,
# the board no scene or program, the scenes no program.
# usage: cmake -DSRC=<folder holding engine/, rules/, ...> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SRC)
  message(FATAL_ERROR "check_layers: pass -DSRC=<source folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# folder; folders it may not include
set(rules_forbidden engine data art services audio ui puzzle screens app)
set(engine_forbidden rules data art services audio ui puzzle screens app)
set(data_forbidden services audio ui puzzle screens app)
set(puzzle_forbidden screens app)
set(screens_forbidden app)

set(failures "")
foreach(layer rules engine data puzzle screens)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^/\"]*)/.*$" "\\1" top "${line}")
      if(top IN_LIST ${layer}_forbidden)
        file(RELATIVE_PATH rel ${SRC} ${f})
        string(STRIP "${line}" shown)
        list(APPEND failures "${rel}: ${shown} (${layer}/ may not include ${top}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes that point up a layer:\n  ${text}")
endif()
message(STATUS "check_layers: every include points down")
