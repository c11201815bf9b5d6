# The files the installation lays beside the executable: the user guide and
# the password file with the first password. Both are written at build time
# by a small tool from the program's own help texts and scrambling code.

set(QUORVIA_PROGRAM_FILES_DIR ${CMAKE_BINARY_DIR}/program_files)

add_executable(make_program_files tools/make_program_files.cpp)
target_link_libraries(make_program_files PRIVATE quorvia_ui)

add_custom_command(
  OUTPUT ${QUORVIA_PROGRAM_FILES_DIR}/Guida.pdf ${QUORVIA_PROGRAM_FILES_DIR}/unins000.dll
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:make_program_files> ${QUORVIA_PROGRAM_FILES_DIR}
  DEPENDS make_program_files
  COMMENT "Writing the user guide and the first password file"
  VERBATIM)
add_custom_target(program_files ALL
  DEPENDS ${QUORVIA_PROGRAM_FILES_DIR}/Guida.pdf ${QUORVIA_PROGRAM_FILES_DIR}/unins000.dll)

install(FILES ${QUORVIA_PROGRAM_FILES_DIR}/Guida.pdf DESTINATION .)

# The password file holds the user's password once it has been changed:
# install it only into a program folder that has none.
install(CODE "
  set(_quorvia_password \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/unins000.dll\")
  if(EXISTS \"\${_quorvia_password}\")
    message(STATUS \"Kept: \${_quorvia_password}\")
  else()
    file(INSTALL \"${QUORVIA_PROGRAM_FILES_DIR}/unins000.dll\"
         DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  endif()
")
