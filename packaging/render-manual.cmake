# Renders the manual page INPUT as plain text with CR LF line ends into
# OUTPUT, for the systems that have no man: cmake -DGROFF=... -DINPUT=...
# -DOUTPUT=... -P render-manual.cmake
execute_process(
    COMMAND ${GROFF} -t -man -Tascii -P-c -P-b -P-u -rLL=78n ${INPUT}
    OUTPUT_VARIABLE text
    RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "groff could not render ${INPUT}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
