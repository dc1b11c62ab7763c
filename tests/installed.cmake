# Installs the build into PREFIX, checks the installed files against each
# other, and starts the installed program offscreen from a folder of its own.
# cmake -DBUILD_DIR= -DSOURCE_DIR= -DPREFIX= -DBINDIR= -DDATADIR= -DMANDIR=
#       -DWITH_CLI=0|1 -P installed.cmake
set(id org.pyrmox.Pyrmox)
file(REMOVE_RECURSE ${PREFIX})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
    ${BINDIR}/pyrmox
    ${DATADIR}/applications/${id}.desktop
    ${DATADIR}/metainfo/${id}.metainfo.xml
    ${DATADIR}/mime/packages/${id}.xml
    ${DATADIR}/icons/hicolor/scalable/apps/${id}.svg
    ${DATADIR}/icons/hicolor/48x48/apps/${id}.png
    ${DATADIR}/icons/hicolor/128x128/apps/${id}.png
    ${DATADIR}/icons/hicolor/256x256/apps/${id}.png)
if(WITH_CLI)
  list(APPEND expected ${BINDIR}/pyrmox-cli ${MANDIR}/man1/pyrmox-cli.1)
endif()
# The help is looked up relative to the program, at ../DATADIR/pyrmox/help.
if(EXISTS ${SOURCE_DIR}/help/index.htm)
  list(APPEND expected ${DATADIR}/pyrmox/help/index.htm)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The desktop entry starts an installed program and names the installed icon.
file(STRINGS ${PREFIX}/${DATADIR}/applications/${id}.desktop exec REGEX "^Exec=")
file(STRINGS ${PREFIX}/${DATADIR}/applications/${id}.desktop icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS ${PREFIX}/${BINDIR}/${exec})
  message(FATAL_ERROR "the desktop entry starts '${exec}', which is not installed")
endif()
if(NOT icon STREQUAL id)
  message(FATAL_ERROR "the desktop entry names the icon '${icon}', installed is '${id}'")
endif()

# The desktop entry opens the type of design files, and the desktop's own
# tool reads that type with its glob from the installed data.
file(STRINGS ${PREFIX}/${DATADIR}/applications/${id}.desktop mime REGEX "^MimeType=")
if(NOT mime MATCHES "application/x-pyrmox-design")
  message(FATAL_ERROR "the desktop entry opens no design files: '${mime}'")
endif()
find_program(update_mime update-mime-database)
if(update_mime)
  execute_process(COMMAND ${update_mime} ${PREFIX}/${DATADIR}/mime
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  file(STRINGS ${PREFIX}/${DATADIR}/mime/globs2 globs REGEX "x-pyrmox-design")
  if(NOT rc EQUAL 0 OR NOT globs MATCHES "application/x-pyrmox-design:\\*\\.pyrmox")
    message(FATAL_ERROR "the design type is not read as *.pyrmox (${rc}): ${globs}\n${err}")
  endif()
endif()

# A program that is still up after two seconds has started; it is killed
# then. Its settings go to a folder of the test, not the user's.
set(run ${PREFIX}/../installed-run)
file(REMOVE_RECURSE ${run})
file(MAKE_DIRECTORY ${run})
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${run}/config
                        ${PREFIX}/${BINDIR}/pyrmox
                WORKING_DIRECTORY ${run}
                TIMEOUT 2
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the installed program ended early (${rc}):\n${err}")
endif()
if(err)
  message(STATUS "the installed program said:\n${err}")
endif()

# Started with a design, as the desktop entry starts it for a file.
file(WRITE ${run}/cruise.pyrmox
     "{\"format\": \"pyrmox-design\", \"version\": 1, \"tab\": \"turbofan\",\n"
     " \"inputs\": {\"turbofan\": {\"H\": \"11000\", \"Mp\": \"0.8\"}}}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${run}/config
                        ${PREFIX}/${BINDIR}/pyrmox cruise.pyrmox
                WORKING_DIRECTORY ${run}
                TIMEOUT 2
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "the installed program ended early with a design (${rc}):\n${err}")
endif()
