# Install step of the game directory, run by `cmake --install` after the plain files.
#
# ZORV_GAME_DIR, ZORV_BUILD_DATA, ZORV_CFG_SOURCE and ZORV_KEPT_FILES are set by the
# install(CODE) line before this script. Files that the sysop edits with zorvcfg (zorv.cfg
# and the level files) and the door configuration are written only where they are missing,
# so a reinstall never undoes a sysop's settings.

set(_prefix "${CMAKE_INSTALL_PREFIX}")
set(_dest "$ENV{DESTDIR}${_prefix}")
file(MAKE_DIRECTORY "${_dest}")

foreach(_f ${ZORV_KEPT_FILES})
  if(EXISTS "${_dest}/${_f}")
    message(STATUS "Keeping: ${_dest}/${_f}")
  else()
    file(INSTALL "${ZORV_GAME_DIR}/${_f}" DESTINATION "${_prefix}")
  endif()
endforeach()

if(EXISTS "${_dest}/zorv.cfg")
  message(STATUS "Keeping: ${_dest}/zorv.cfg")
else()
  message(STATUS "Writing: ${_dest}/zorv.cfg")
  execute_process(
    COMMAND "${ZORV_BUILD_DATA}" config "${ZORV_CFG_SOURCE}" "${_dest}/zorv.cfg" "${_prefix}"
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "zorv.cfg could not be made")
  endif()
endif()

if(EXISTS "${_dest}/door.cfg")
  message(STATUS "Keeping: ${_dest}/door.cfg")
else()
  message(STATUS "Writing: ${_dest}/door.cfg")
  # Board type, drop-file directory, board name, sysop name, locked port speed.
  file(WRITE "${_dest}/door.cfg" "GAP\n${_prefix}/\nZorv Local Board\nSysop\n0\n")
endif()
