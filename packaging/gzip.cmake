# Compresses one file as Debian wants documentation compressed: best
# compression, no name and no time stamp in the header (gzip -9n).
#   cmake -DINPUT=file -DOUTPUT=file.gz -P gzip.cmake
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND "${GZIP}" -9n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "gzip.cmake: could not compress ${INPUT}")
endif()
