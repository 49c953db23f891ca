# Runs the built program with no display and no Qt platform set:
#   cmake -DPROGRAM=... -DVERSION=... -P cli_no_display.cmake
# LANGUAGE picks the messages' language ("en" unless told); no saved choice is read.
set(failures "")
set(language "en")
function(run expect_rc expect_out expect_err)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            LANGUAGE=${language} LC_ALL=C.UTF-8 LANG=C.UTF-8
            XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/cli-no-settings "${PROGRAM}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  set(what "plinthor ${ARGN}")
  if(NOT rc STREQUAL "${expect_rc}")
    string(APPEND failures "  ${what}: exit ${rc}, expected ${expect_rc}; stderr: ${err}\n")
  endif()
  if(NOT out MATCHES "${expect_out}")
    string(APPEND failures "  ${what}: stdout does not match '${expect_out}':\n${out}\n")
  endif()
  if(NOT err MATCHES "${expect_err}")
    string(APPEND failures "  ${what}: stderr does not match '${expect_err}':\n${err}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
run(0 "^plinthor ${version}\n$" "^$" --version)
run(0 "^Usage: plinthor \\[options\\]\n.*--board-screen <N>.*--web-port <PORT>.*--web-bind <ADDRESS>" "^$" --help)
run(2 "^$" "^plinthor: --web-port needs a port from 1 to 65535, not '0' \\(see plinthor --help\\)\n$" --web-port 0)
run(2 "^$" "^plinthor: unknown option '--nope' \\(see plinthor --help\\)\n$" --nope)
# A Turkish system gets Turkish.
set(language "tr")
run(0 "Bu yardımı gösterir ve çıkar\\..*--list <DOSYA>" "^$" --help)
run(2 "^$" "^plinthor: --web-port 1 ile 65535 arası bir port ister, '0' değil \\(bkz\\. plinthor --help\\)\n$" --web-port 0)

if(failures)
  message(FATAL_ERROR "The command line without a display:\n${failures}")
endif()
