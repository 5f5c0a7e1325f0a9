# Makes the import library that clients link with, from Kalvitrex.def. The
# DLL exports plain names, but a client's compiler asks for the __stdcall
# names decorated with their argument bytes (_AtOpenLib@4); ld's own import
# library has only the plain ones. This one maps each decorated name to the
# plain export: the decoration is read from the library's objects.
#   cmake -DNM=.. -DDLLTOOL=.. -DDEF=.. -DOBJECTS=a.a,b.obj -DDLL=Kalvitrex.dll -DOUT=lib.dll.a -P import_library.cmake
string(REPLACE "," ";" OBJECTS "${OBJECTS}")
execute_process(COMMAND ${NM} -g --defined-only ${OBJECTS}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()

file(STRINGS ${DEF} lines)
set(decorated "LIBRARY ${DLL}\nEXPORTS\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*@([0-9]+)")
    set(name ${CMAKE_MATCH_1})
    set(ordinal ${CMAKE_MATCH_2})
    if(NOT symbols MATCHES " T _${name}@([0-9]+)\n")
      message(FATAL_ERROR "no __stdcall symbol for the export ${name} in ${OBJECTS}")
    endif()
    string(APPEND decorated "  ${name}@${CMAKE_MATCH_1} @${ordinal}\n")
  endif()
endforeach()

# Written where the command runs, in the build tree.
set(def_file ${CMAKE_CURRENT_BINARY_DIR}/Kalvitrex.decorated.def)
file(WRITE ${def_file} "${decorated}")
execute_process(COMMAND ${DLLTOOL} --def ${def_file} --kill-at --dllname ${DLL} --output-lib ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUT}")
endif()
