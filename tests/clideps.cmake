# The command-line runner links no widgets and no plot library.
# Run with -DCLI=<path of pyrmox-cli>.
execute_process(COMMAND ldd "${CLI}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${CLI} failed")
endif()
if(libraries MATCHES "Widgets|Gui|qcustomplot|PrintSupport")
  message(FATAL_ERROR "pyrmox-cli links the window's libraries:\n${libraries}")
endif()
if(NOT libraries MATCHES "Core")
  message(FATAL_ERROR "pyrmox-cli should link Qt Core:\n${libraries}")
endif()
